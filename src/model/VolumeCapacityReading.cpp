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

VolumeCapacityReading VolumeCapacityReading::of(const VolumeCapacity& capacity) {
    VolumeCapacityReading reading;
    reading.capacity = clampedBytes(capacity.totalBytes);
    reading.free.importantUsageBytes = clampedBytes(capacity.availableBytes);
    reading.free.posixBytes = clampedBytes(capacity.availableBytes);
    reading.free.reservedBytes =
        clampedBytes(capacity.freeBytes > capacity.availableBytes ? capacity.freeBytes - capacity.availableBytes : 0);
    return reading;
}

std::optional<VolumeCapacityReading> VolumeCapacityReading::read(const std::string& path) {
    auto capacity = readVolumeCapacity(path);
    if (!capacity) return std::nullopt;
    const VolumeCapacityReading reading = of(*capacity);
    Log("disk").debug("volume capacity: {} total, {} available (important usage), {} posix, {} purgeable, {} reserved",
                      reading.capacity, reading.free.importantUsageBytes, *reading.free.posixBytes,
                      reading.free.purgeableBytes(), reading.free.reservedBytes);
    return reading;
}

}  // namespace vantry
