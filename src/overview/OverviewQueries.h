#pragma once

#include "base/Dates.h"
#include "model/BTMItem.h"
#include "model/InstalledApp.h"

#include <vector>

namespace vantry {

// The apps, in list order, last used strictly more than `seconds` before
// `now`; an app whose use is unknown (never measured) is never listed.
std::vector<InstalledApp> appsUnusedFor(const std::vector<InstalledApp>& apps, Date now, double seconds);

// The items that open at login and are switched on, in list order.
std::vector<BTMItem> enabledOpenAtLogin(const std::vector<BTMItem>& items);

}  // namespace vantry
