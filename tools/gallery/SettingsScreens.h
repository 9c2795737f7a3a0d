#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The settings window on its General, Privacy and Appearance tabs, the
// Privacy tab with the privileged helper approved, switched off and not
// installed, and
// the settings kit's pieces (list labels, the settings pane drawing).
std::vector<Screen> settingsScreens();

}  // namespace vantry
