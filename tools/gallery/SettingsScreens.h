#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The settings window on each of its tabs (the Privacy tab with the
// privileged helper approved, switched off and not installed; Maintenance
// with this machine's caches kept and project folders watched, and empty;
// Autopilot with a recorded day, and off; Menu Bar with and without a
// tray), and the settings kit's pieces (list labels, the settings pane drawing).
std::vector<Screen> settingsScreens();

}  // namespace vantry
