#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The new-scan sheet over a small recorded home: started from a search of
// two rules (big files, never opened), its found files listed.
std::vector<Screen> diskNewScanScreens();

}  // namespace vantry
