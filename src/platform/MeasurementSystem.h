#pragma once

namespace vantry {

// Whether the user's locale measures in US units: the C library's
// LC_MEASUREMENT as the process's locale took it (glibc's measurement 2).
// Metric (1) otherwise, C and C.UTF-8 included, and when nothing says.
bool measuresInUSUnits();

}  // namespace vantry
