#pragma once

#include <cstdint>
#include <ctime>

namespace vantry {

// Nanoseconds of the monotonic clock, which stands still while the machine
// is suspended: diagnostic times and stall lengths never count sleep.
inline std::uint64_t uptimeNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace vantry
