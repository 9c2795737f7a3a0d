#include "platform/VolumeCapacity.h"

#include <sys/statvfs.h>

namespace vantry {

std::optional<VolumeCapacity> readVolumeCapacity(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    return VolumeCapacity{static_cast<std::uint64_t>(info.f_blocks) * unit,
                          static_cast<std::uint64_t>(info.f_bavail) * unit};
}

}  // namespace vantry
