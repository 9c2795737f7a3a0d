#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Disk file browser over the files the gallery's computer has in
// ~/Downloads, ~/.cache and ~/Documents: the list with one file and with
// several chosen, the column browser, the icons and the gallery over its
// pictures, its home being measured, and the info panel of one of its PDFs.
std::vector<Screen> diskBrowserScreens();

}  // namespace vantry
