#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The one-file-at-a-time walk over the files of the gallery's computer: a
// picture, a PDF and a tar archive (its inside listing), and a walk with five
// files picked into the tray.
std::vector<Screen> diskQuickLookScreens();

}  // namespace vantry
