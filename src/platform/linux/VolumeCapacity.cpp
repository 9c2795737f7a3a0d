/*
 * Turns the statvfs block counts for a path into bytes, or gives none when the call fails.
 */
#include "platform/VolumeCapacity.h"

#include <sys/statvfs.h>

namespace vantry {

VolumeCapacity volumeCapacityFromBlocks(std::uint64_t blocks, std::uint64_t freeBlocks,
                                        std::uint64_t availableBlocks, std::uint64_t blockSize) {
    return VolumeCapacity{blocks * blockSize, freeBlocks * blockSize, availableBlocks * blockSize};
}

std::optional<VolumeCapacity> readVolumeCapacity(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // The counts are in f_frsize units; f_bsize stands in when that is 0. With 4096, 1000 blocks
    // give 4,096,000 bytes.
    std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    return volumeCapacityFromBlocks(info.f_blocks, info.f_bfree, info.f_bavail, unit);
}

}  // namespace vantry
