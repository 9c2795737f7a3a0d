#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Disk file browser over the files this machine really has in
// ~/Downloads, ~/.cache and /usr/share/doc: the list with one file and with
// several chosen, the column browser, the icons and the gallery over real
// pictures, /usr/share being measured, and the info panel of a real PDF.
std::vector<Screen> diskBrowserScreens();

}  // namespace vantry
