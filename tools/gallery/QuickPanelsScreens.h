#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The shared panels other pages open: a quick-action sheet with its items,
// fix and link, and the file preview of a real picture, PDF and text file
// of this machine.
std::vector<Screen> quickPanelsScreens();

}  // namespace vantry
