#pragma once

#include "system/BatteryInfo.h"

#include <string>

namespace vantry {

// One short line about the battery: "Estimating…", "2:05 remaining",
// "45m remaining", "Charged", "Charging at 30W", "Full in 1:10" or
// "Charging".
std::string batteryStatusLine(const BatteryInfo& battery);

}  // namespace vantry
