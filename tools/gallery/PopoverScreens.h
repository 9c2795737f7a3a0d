#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The tray popover's faces on a model of their own: the board collapsed and
// expanded with a recorded computer's readings, all clear, the digest's band
// with one and two tasks; the freeing screen mid-ring, the freed screen with
// its figure and with a title; and the health breakdown.
std::vector<Screen> popoverScreens();

}  // namespace vantry
