#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The AI page: the Live lens in its three layouts, empty and with orphans,
// from a recorded snapshot and from this machine's processes; the Footprint
// lens and its two confirmations; the transcripts sheet over a fixture home
// and over this home's logs.
std::vector<Screen> aiScreens();

}  // namespace vantry
