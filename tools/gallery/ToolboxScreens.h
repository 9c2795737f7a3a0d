#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Tools page in the main window with nothing on, and with Keep Awake
// (until a time later today) and presentation mode on; the ports menu of
// the Dev ports row over made-up listeners; the Keep Awake and presentation
// popovers as they open under their rows.
std::vector<Screen> toolboxScreens();

}  // namespace vantry
