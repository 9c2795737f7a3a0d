#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// A mounted volume's size as its file system reports it (statvfs), in bytes:
// everything, what is free (the blocks kept for root included), and what an
// ordinary user may still write.
struct VolumeCapacity {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
    std::uint64_t availableBytes = 0;

    // What files take: total − free, as `df` counts it. The blocks kept for
    // root are not in use.
    std::uint64_t usedBytes() const { return totalBytes > freeBytes ? totalBytes - freeBytes : 0; }
};

// From the file system's counts: blocks, free blocks and blocks available to
// ordinary users, each of `blockSize` bytes.
VolumeCapacity volumeCapacityFromBlocks(std::uint64_t blocks, std::uint64_t freeBlocks,
                                        std::uint64_t availableBlocks, std::uint64_t blockSize);

// Nothing when the path cannot be asked.
std::optional<VolumeCapacity> readVolumeCapacity(const std::string& path);

}  // namespace vantry
