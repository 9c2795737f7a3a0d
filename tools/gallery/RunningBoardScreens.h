#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The running-apps board: its tiles in every size and condition, face and
// back, from recorded states; the app detail sheet of this machine's
// heaviest app (a recorded desktop app when none runs); the Running page on
// this machine's processes, before its first scan, on a recorded busy
// desktop, and with tiles selected.
std::vector<Screen> runningBoardScreens();

}  // namespace vantry
