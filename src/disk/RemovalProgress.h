#pragma once

#include "removal/RemovalNotice.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// The record of one removal run, as the Disk section follows it. A run starts
// with `total` set and everything else zero, empty or false.
struct RemovalProgress {
    int total = 0;
    int removed = 0;
    std::int64_t bytesRemoved = 0;
    std::string currentPath;                // the item being removed now; "" when none
    std::vector<std::string> removedPaths;  // in the order of removal
    std::vector<std::string> failures;      // items that could not be removed
    bool stopped = false;                   // the user stopped the run before its end
    // Items another process removed before their turn: gone, 0 bytes, and
    // no failure, so the lists forget them.
    std::vector<std::string> alreadyGone;
    // The run's items that are folders, sorted: a folder is one item, so what
    // the run removed is said as files and folders, the way its plan said it.
    std::vector<std::string> folders;
    // Removed items some of whose data has another name, so it stayed on the disk.
    std::vector<std::string> dataStays;
    // Each removed item as the other pages hear of it: what it held where it
    // lay and what of it left the disk, in the order of removal.
    std::vector<RemovalNotice::Item> went;

    int totalFolders() const { return static_cast<int>(folders.size()); }
    int removedFolders() const {
        return static_cast<int>(std::count_if(removedPaths.begin(), removedPaths.end(), [&](const std::string& path) {
            return std::binary_search(folders.begin(), folders.end(), path);
        }));
    }

    friend bool operator==(const RemovalProgress&, const RemovalProgress&) = default;
};

}  // namespace vantry
