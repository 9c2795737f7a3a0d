#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The leftovers panel's card hanging under a top bar: looking, an offer for
// one app and for three (at rest and open with its ticks), the ask for
// access, a move under way, its receipt, and nothing moved.
std::vector<Screen> notchScreens();

}  // namespace vantry
