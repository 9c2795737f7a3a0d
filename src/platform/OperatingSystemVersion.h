#pragma once

#include <array>
#include <cstdint>

namespace vantry {

// The macOS version this system reports as (major, minor, patch). A Linux
// system runs no macOS version: (0, 0, 0), so a feed's item that asks for a
// minimum macOS version is never offered here.
std::array<std::int64_t, 3> operatingSystemVersion();

}  // namespace vantry
