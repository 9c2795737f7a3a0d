#pragma once

#include "gallery/ScreenCatalog.h"

#include <QString>

#include <vector>

namespace vantry {

// The leftovers panel's card hanging under a top bar: looking, an offer for
// one app and for three (at rest and open with its ticks), the ask for
// access, a move under way, its receipt, and nothing moved.
std::vector<Screen> notchScreens();

// Puts the real panel up with an offer on the primary screen of a real
// display (Xvfb in scripts/screens), opens it under the pointer, and saves
// a picture of the whole screen to `file` once it has settled. 0 when saved.
int renderPlacedNotch(const QString& file);

}  // namespace vantry
