#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The attention digest's screens: the dashboard page while nothing has been
// read (bones), with nothing waiting, with tasks from recorded readings, its
// header folded, every hero archetype in a lane and in a row, and the
// review sheet.
std::vector<Screen> docketScreens();

}  // namespace vantry
