#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The overview's metric sheets (memory, network, storage, temperature,
// battery, awake, backup) and this computer's profile, each as the card the
// main window shows, on readings of this machine taken when the screens are
// built: a few vitals samples, the memory counters, a process scan with its
// rankings, per-app traffic, logind's inhibitors and the backup tool. The
// battery sheet shows a recorded laptop battery on a machine without one.
std::vector<Screen> overviewSheetScreens();

}  // namespace vantry
