#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Extensions and Profiles pages in the main window: as this machine's
// own browser profiles read them when the screens are built, then over a
// made-up inventory (Chrome, Brave, Chromium and Firefox, one unreadable
// browser, a stale profile, an extension picked in the inspector), and the
// refused, empty and scanning states.
std::vector<Screen> browsersScreens();

}  // namespace vantry
