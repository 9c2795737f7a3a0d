#include "model/VolumeCapacityReading.h"

#include "platform/Log.h"
#include "platform/VolumeCapacity.h"

#include <limits>

namespace vantry {

namespace {

std::int64_t clampedBytes(std::uint64_t bytes) {
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(bytes > most ? most : bytes);
}

}  // namespace

std::optional<VolumeCapacityReading> VolumeCapacityReading::read(const std::string& path) {
    auto capacity = readVolumeCapacity(path);
    if (!capacity) return std::nullopt;
    // What an ordinary user may still write is both the important-usage and
    // the POSIX figure: Linux purges nothing on demand.
    VolumeCapacityReading reading;
    reading.capacity = clampedBytes(capacity->totalBytes);
    reading.free.importantUsageBytes = clampedBytes(capacity->availableBytes);
    reading.free.posixBytes = clampedBytes(capacity->availableBytes);
    Log("disk").debug("volume capacity: {} total, {} available (important usage), {} posix, {} purgeable",
                      reading.capacity, reading.free.importantUsageBytes, *reading.free.posixBytes,
                      reading.free.purgeableBytes());
    return reading;
}

}  // namespace vantry
