#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// What each app keeps: the footprint list of an installed desktop
// application of this machine, hunted and measured when the screen is
// built, and the same list over a made-up app that shows every kind of
// row (ticked, for review, root-owned with and without the helper, out of
// reach, collapsed) under the blind-spot banner.
std::vector<Screen> appsScreens();

}  // namespace vantry
