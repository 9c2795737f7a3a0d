#pragma once

#include "model/VolumeFreeSpace.h"
#include "platform/VolumeCapacity.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// The capacity and free space of the volume that holds a path.
struct VolumeCapacityReading {
    std::int64_t capacity = 0;
    VolumeFreeSpace free;

    friend bool operator==(const VolumeCapacityReading&, const VolumeCapacityReading&) = default;

    // Nothing when the volume cannot be asked; the caller falls back to what
    // it knew before. Logs the reading at debug level.
    static std::optional<VolumeCapacityReading> read(const std::string& path);
    // The file system's counts as the pages take them: its size, what an
    // ordinary user may still write as both free figures (Linux purges
    // nothing), and the free blocks kept for root apart.
    static VolumeCapacityReading of(const VolumeCapacity& capacity);
};

}  // namespace vantry
