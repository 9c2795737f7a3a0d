/*
 * Maps an app id to a palette entry; indexing is unchecked, so trafficColorIndex must stay below
 * 6.
 */
#include "network/views/TrafficColor.h"

#include "network/TrafficTexts.h"

namespace vantry {

ColorToken trafficColor(std::string_view appID) { return kTrafficPalette[trafficColorIndex(appID)]; }

}  // namespace vantry
