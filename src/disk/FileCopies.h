#pragma once

#include "files/DocumentDuplicateSet.h"
#include "files/FileCandidate.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What one of the user's files is the same as, byte for byte: the one
// copy's name ("v3" when it carries a version) or how many others, and how
// many copies there are.
struct FileTwin {
    std::string label;
    std::size_t copies = 1;
    friend bool operator==(const FileTwin&, const FileTwin&) = default;
};

// Which files hold the same bytes, by the survey's whole-content digests:
// one copy set per digest two or more files share. Everything said about a
// file's copies — its finding, its other copies, whether removing it loses
// its bytes — reads these sets, so no two lines about it disagree.
class FileCopies {
public:
    static FileCopies of(const std::vector<FileCandidate>& files, const DocumentDigests& digests);

    // The other files of the path's set, in the survey's order; empty for a
    // file with no copy (or no digest).
    std::vector<FileCandidate> copiesOf(const std::string& path) const;
    // The twin of a file with copies; none for one without.
    std::optional<FileTwin> twinOf(const std::string& path) const;
    // Twins by path, for every file with a copy.
    std::map<std::string, FileTwin> twins() const;

    // Of the chosen paths, those whose bytes stay on the disk when all the
    // chosen go: every chosen member of a set with a member not chosen, and
    // of a set chosen whole all members but its first.
    std::set<std::string> keptElsewhere(const std::set<std::string>& chosen) const;

private:
    std::vector<std::vector<FileCandidate>> sets_;
    std::map<std::string, std::size_t> setOf_;
};

}  // namespace vantry
