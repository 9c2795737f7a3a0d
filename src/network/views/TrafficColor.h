#pragma once

#include "ui/DesignTokens.h"

#include <array>
#include <string_view>

namespace vantry {

// The colour the traffic views give an app (flow rows, chart bands): one of
// six palette colours by a stable hash of its id, the same across launches.
inline constexpr std::array<ColorToken, 6> kTrafficPalette{tokens::brand2, tokens::greenAccent, tokens::red,
                                                           tokens::teal,   tokens::amberText2,  tokens::accentText};
ColorToken trafficColor(std::string_view appID);

}  // namespace vantry
