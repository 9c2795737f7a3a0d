#pragma once

#include "files/FileCandidate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// The documents below a folder, at any depth. A folder with no entry holds none.
struct FolderTotal {
    std::int64_t bytes = 0;
    int files = 0;

    friend bool operator==(const FolderTotal&, const FolderTotal&) = default;

    // Totals for every folder from each file's folder up to the documents
    // root (standardised); a file outside the root counts in every ancestor up to "/".
    // A file's data with several names counts once in each folder's bytes.
    static std::map<std::string, FolderTotal> rollUp(const std::vector<FileCandidate>& files, const std::string& root);

    // "1.2 MB · 4 files".
    std::string label() const;
};

}  // namespace vantry
