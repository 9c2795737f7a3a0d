#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Disk page: the disk picker over this machine's mounted volumes and
// over a recorded table of ten (the list form), the launch of a scan of this
// machine's startup disk, a scan that failed, and a scan under way (recorded
// progress) in each scan effect.
std::vector<Screen> diskScreens();

}  // namespace vantry
