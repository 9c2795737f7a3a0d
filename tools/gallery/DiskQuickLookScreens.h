#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The one-file-at-a-time walk over real files of this machine: a picture, a
// PDF and a zip archive (its inside listing), and a walk with five files
// picked into the tray.
std::vector<Screen> diskQuickLookScreens();

}  // namespace vantry
