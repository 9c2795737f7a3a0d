#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace vantry {

// Which mounted file system an open file lies on: its device and, where the
// kernel tells it, its mount. A bind mount of the same disk is a different
// mount, so it counts as another file system.
struct FileSystemPlacement {
    dev_t device = 0;
    std::optional<std::uint64_t> mount;  // absent on kernels without mount ids

    // Same device, and the same mount when both are known.
    bool sameAs(const FileSystemPlacement& other) const;

    // Nothing when the descriptor cannot be examined.
    static std::optional<FileSystemPlacement> of(int fd);
};

// True when the open directory is the top of a mounted file system (its
// parent lies on another one). "/" is not counted.
bool isMountTop(int directory);

}  // namespace vantry
