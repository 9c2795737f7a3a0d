#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The strip of running apps (loading, fitted with a paused app and an
// overflow, selecting, under a rubber band), the Battery Saver and memory
// rescue sheets with their quit confirmations, the Keep Awake options, the
// paused-app overlay, the helper approval prompt and the strip's small
// pieces, on made-up readings; the strip and both sheets also on readings
// taken from this machine when the screen is built.
std::vector<Screen> runningScreens();

}  // namespace vantry
