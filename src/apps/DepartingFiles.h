#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// What the files a package system is about to take away occupy on disk,
// read before it acts, so that what is said afterwards counts only what left
// the disk: an item's allocated blocks, once per identity (device and inode).
// A file some of whose hard links lie outside the set never counts, since
// taking the set's links away frees nothing of it. Nothing is followed
// through a link. Blocks; off the main thread.
class DepartingFiles {
public:
    // The paths themselves: a package's file list names its folders and
    // their files each on its own line, so a folder counts its own blocks.
    static DepartingFiles ofPaths(const std::vector<std::string>& paths);
    // Each path and everything under it (a flatpak's deploy folder, a snap).
    static DepartingFiles ofTrees(const std::vector<std::string>& paths);

    // The measured bytes of the items none of whose paths is there now.
    std::int64_t bytesGone() const;
    std::int64_t bytesMeasured() const;
    bool empty() const { return items_.empty(); }

private:
    struct Item {
        std::vector<std::string> paths;
        std::int64_t bytes = 0;
    };
    std::vector<Item> items_;
};

}  // namespace vantry
