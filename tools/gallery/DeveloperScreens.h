#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Developer page's Config sub-page, each of its three sub-tabs, over
// what this machine's own home holds when the screens are built: its
// dot-files, its login shell's environment (secret-looking values masked as
// the page masks them) and its crontab.
std::vector<Screen> developerScreens();

}  // namespace vantry
