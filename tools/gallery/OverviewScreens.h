#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The overview page over readings of this machine taken once per run: the
// page as it opens, and the board while it is arranged (chrome, grips, a
// card taken off into the tray).
std::vector<Screen> overviewScreens();

}  // namespace vantry
