#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "disk/FolderFacts.h"
#include "files/FileCandidate.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Why one of the user's documents is listed, in plain words: one short line,
// and for most findings a longer sentence on request.
struct OwnFileFinding {
    std::string sentence;
    std::optional<std::string> explanation;  // none for findings that only state a date or a count

    friend bool operator==(const OwnFileFinding&, const OwnFileFinding&) = default;

    // The first rule that applies: a byte-for-byte twin (the wording names
    // it), empty, never opened, opened (by its use count and date), no record.
    static OwnFileFinding make(const FileCandidate& file, const std::optional<FolderFacts>& folder,
                               const std::optional<std::string>& twin, Date now);

    // The finding of every file by path (a later file with the same path wins).
    static std::map<std::string, OwnFileFinding> all(const std::vector<FileCandidate>& files,
                                                     const std::map<std::string, FolderFacts>& folders,
                                                     const std::map<std::string, std::string>& twins, Date now);
};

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
