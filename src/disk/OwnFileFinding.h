#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "base/Outcome.h"
#include "disk/FileCopies.h"
#include "disk/FolderFacts.h"
#include "files/FileCandidate.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The files a survey could not compare and why.
struct UncomparedFiles {
    std::set<std::string> paths;
    Outcome why = Outcome::nothing();
};

// Why one of the user's documents is listed, in plain words: one short line,
// and for most findings a longer sentence on request.
struct OwnFileFinding {
    std::string sentence;
    std::optional<std::string> explanation;  // none for findings that only state a date or a count

    friend bool operator==(const OwnFileFinding&, const OwnFileFinding&) = default;

    // The first rule that applies: a byte-for-byte twin (the wording names
    // it, and says "both" only of two), empty (its own size is 0), other
    // names of its data (hard links), never opened, opened (by its use count
    // and date), no record.
    static OwnFileFinding make(const FileCandidate& file, const std::optional<FolderFacts>& folder,
                               const std::optional<FileTwin>& twin, Date now);

    // The finding of a file the survey could not compare with the others
    // of its size, said with the cause in place of any verdict: it may be a
    // copy or not, and nothing may guess.
    static OwnFileFinding notCompared(const Outcome& why);

    // The finding of every file by path (a later file with the same path
    // wins); a file in `uncompared` gets notCompared whatever else is known.
    static std::map<std::string, OwnFileFinding> all(const std::vector<FileCandidate>& files,
                                                     const std::map<std::string, FolderFacts>& folders,
                                                     const std::map<std::string, FileTwin>& twins, Date now,
                                                     const UncomparedFiles& uncompared = {});
};

// The words of comparing files for copies.
inline constexpr OutcomeAct kCompareAct{"compare", "compared"};

// The page's note on the files it could not compare: "2 files not compared:
// the digest module is missing"; "" when every file was.
std::string notComparedNote(std::size_t count, const Outcome& why);

}  // namespace vantry

template <>
struct std::hash<vantry::OwnFileFinding> {
    std::size_t operator()(const vantry::OwnFileFinding& finding) const {
        std::size_t seed = std::hash<std::string>{}(finding.sentence);
        vantry::hashInto(seed, finding.explanation.has_value());
        if (finding.explanation) vantry::hashInto(seed, *finding.explanation);
        return seed;
    }
};
