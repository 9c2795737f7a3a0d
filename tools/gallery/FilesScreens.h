#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The path bar and the file tree rows, built from this machine's files.
std::vector<Screen> filesScreens();

}  // namespace vantry
