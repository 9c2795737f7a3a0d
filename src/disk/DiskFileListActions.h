#pragma once

#include "disk/DiskFileRow.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The file commands every layout of the disk file browser hands back to the
// page that owns the rows. An absent optional command is not offered there:
// its menu entry is left out and its key passes on.
struct DiskFileListActions {
    // Shows `paths` in the walk, starting at `focus`. Always given.
    std::function<void(const std::vector<std::string>& paths, const std::string& focus)> quickLook;
    std::function<void(const DiskFileRow& folder)> openFolder;
    std::function<void(const std::string& path)> reveal;
    std::function<void(const std::set<std::string>& paths)> keep;
    std::function<void(const DiskFileRow& row)> ask;
    std::function<void(const std::set<std::string>& paths)> review;

    // Opens the row when it is a folder and the owner opens folders here;
    // whether it did. A file is left to the caller (a folder never starts
    // the walk through files).
    bool openIfFolder(const DiskFileRow* row) const {
        if (!row || !row->isFolder() || !openFolder) return false;
        openFolder(*row);
        return true;
    }
};

}  // namespace vantry
