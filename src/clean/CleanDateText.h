#pragma once

#include "base/Dates.h"

#include <string>

namespace vantry {

// A date as the clean findings' labels write it: "3 March 2024" (day
// without a leading zero, English month, four-digit year), in the current
// time zone.
std::string cleanDateText(Date date);

}  // namespace vantry
