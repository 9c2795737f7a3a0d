#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The first run: the welcome over the main window, the access page still
// off and already on, the ready page with its summary; and the permission
// request banner in each tone, stacked and inline.
std::vector<Screen> onboardingScreens();

}  // namespace vantry
