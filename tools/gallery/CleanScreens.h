#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Clean page under its toolbar: before a look, while a look of this
// machine runs, the review of what that live look found (the real detectors
// over this machine's home and caches; nothing is ever cleaned), and that
// review filtered down to nothing.
std::vector<Screen> cleanScreens();

}  // namespace vantry
