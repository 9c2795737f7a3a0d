#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The network page in the main window, each of its three sections, on the
// traffic of the gallery's computer: its apps' rates over a few scans, its
// listening and connected sockets with their hosts' names, and a history
// fed with those scans.
std::vector<Screen> networkScreens();

}  // namespace vantry
