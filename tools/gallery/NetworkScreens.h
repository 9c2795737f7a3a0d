#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The network page in the main window, each of its three sections, on
// traffic measured on this machine when the screens are built (a download
// running at the time shows as the busiest app): per-app rates from the
// kernel's socket counts over a few seconds, the sockets lsof lists, the
// machine's rates, and a history fed with what was measured.
std::vector<Screen> networkScreens();

}  // namespace vantry
