/*
 * Reports the version as three zeros, whatever system it runs on.
 */
#include "platform/OperatingSystemVersion.h"

namespace vantry {

std::array<std::int64_t, 3> operatingSystemVersion() { return {0, 0, 0}; }

}  // namespace vantry
