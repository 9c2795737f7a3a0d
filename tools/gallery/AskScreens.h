#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Ask page empty, after a question while no on-device model is ready,
// and with a recorded thread (a measured answer with its tiles, action and
// provenance, a declined one with links, a failure and a turn still
// thinking); the Overview's entry band with suggested questions.
std::vector<Screen> askScreens();

}  // namespace vantry
