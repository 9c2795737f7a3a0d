#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Leftovers page in each of its states, the complete one from this
// computer's own folders, and its inspector open.
std::vector<Screen> leftoversScreens();

}  // namespace vantry
