#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Checkup page under its toolbar: the start panel, a run in progress,
// the report of a real checkup of this machine (the standard checks; its
// history goes to a folder of the gallery's own), a recorded report with
// every severity and a tune-up, and that report with a detail sheet open.
std::vector<Screen> checkupScreens();

}  // namespace vantry
