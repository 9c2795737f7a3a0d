#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// A mounted volume's size as its file system reports it (statvfs): the total
// and what an ordinary user may still write.
struct VolumeCapacity {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// Nothing when the path cannot be asked.
std::optional<VolumeCapacity> readVolumeCapacity(const std::string& path);

}  // namespace vantry
