#pragma once

namespace vantry {

// Bytes in the gigabyte that sizes are shown in (2^30).
inline constexpr double kBytesPerGB = 1'073'741'824.0;

}  // namespace vantry
