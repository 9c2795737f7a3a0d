#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The running-apps board: its tiles in every size and condition, face and
// back, from recorded states, and the app detail sheet of this machine's
// heaviest app (a recorded desktop app when none runs).
std::vector<Screen> runningBoardScreens();

}  // namespace vantry
