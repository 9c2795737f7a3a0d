#pragma once

#include "base/Dates.h"
#include "files/FileCandidate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// What is true of the documents directly inside one folder.
struct FolderFacts {
    std::int64_t bytes = 0;  // data of several names once
    int files = 0;
    // Two files or more, and none was ever recorded opened.
    bool noneEverOpened = false;
    // Two files or more, none opened within a year, at least one with a date.
    bool dormant = false;

    friend bool operator==(const FolderFacts&, const FolderFacts&) = default;

    // The facts of every folder that directly holds one of the files, by path.
    static std::map<std::string, FolderFacts> byFolder(const std::vector<FileCandidate>& files, Date now);
};

}  // namespace vantry
