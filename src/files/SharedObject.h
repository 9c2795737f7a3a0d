#pragma once

#include "platform/FileStatus.h"

#include <sys/sysmacros.h>

#include <cstdint>
#include <vector>

namespace vantry {

// A regular file whose data has more than one name, as a walk met it inside
// an item (the item itself, or a file in a folder measured whole). An item's
// bytes hold its blocks; a total over several items holds them once.
struct SharedObject {
    std::uint64_t device = 0;  // st_dev
    std::uint64_t inode = 0;
    std::int64_t bytes = 0;    // allocated

    friend bool operator==(const SharedObject&, const SharedObject&) = default;
};

using SharedObjects = std::vector<SharedObject>;

// The object a status describes (a status packs major and minor apart).
inline SharedObject sharedObject(const FileStatus& status, std::int64_t bytes) {
    return {::makedev(static_cast<unsigned>(status.device >> 32), static_cast<unsigned>(status.device & 0xffffffffu)),
            status.inode, bytes};
}

}  // namespace vantry
