#pragma once

#include "ui/Color.h"

#include <optional>
#include <string>

namespace vantry {

// One device's level ring on a tile: how full, in which colour, with the
// device's symbol and what a screen reader says for it.
struct DeviceRing {
    std::string id;
    double fraction = 0;
    Color hue = tokens::inkMuted;
    std::string glyph;
    std::optional<std::string> spoken;

    friend bool operator==(const DeviceRing&, const DeviceRing&) = default;
};

}  // namespace vantry
