#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The feedback sheet over its backdrop: composing (empty, with a
// correction, undelivered, and not set up in this build), the "What gets
// sent" page with this computer's real facts, and the thanks.
std::vector<Screen> feedbackScreens();

}  // namespace vantry
