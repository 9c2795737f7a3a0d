#pragma once

#include <cstdint>

namespace vantry {

// Bytes in the gigabyte that sizes are held and shown in: 10^9, the decimal
// unit every page writes (as df -H and du --si count). A threshold a rule
// sets in powers of 1,024 is written in bytes where it is used.
inline constexpr double kBytesPerGB = 1'000'000'000.0;

// A byte count taken below zero (more removed than was counted) is none.
inline constexpr std::int64_t atLeastZero(std::int64_t bytes) { return bytes < 0 ? 0 : bytes; }

}  // namespace vantry
