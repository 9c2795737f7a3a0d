#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The overview's metric sheets (memory, network, storage, temperature,
// battery, awake, backup) and this computer's profile, each as the card the
// main window shows, on readings of the gallery's computer: a few vitals
// samples, its memory counters, its processes with their rankings, its apps'
// traffic and the browser keeping the screen awake; no backup is known.
std::vector<Screen> overviewSheetScreens();

}  // namespace vantry
