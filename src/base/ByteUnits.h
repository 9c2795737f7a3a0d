#pragma once

#include <cstdint>

namespace vantry {

// Bytes in the gigabyte that sizes are shown in (2^30).
inline constexpr double kBytesPerGB = 1'073'741'824.0;

// A byte count taken below zero (more removed than was counted) is none.
inline constexpr std::int64_t atLeastZero(std::int64_t bytes) { return bytes < 0 ? 0 : bytes; }

}  // namespace vantry
