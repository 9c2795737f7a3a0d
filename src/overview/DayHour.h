#pragma once

#include "ui/Color.h"

#include <optional>
#include <string>

namespace vantry {

// One hour of a tile's day strip: its tint, whether it shows only the
// ground, and who held it (a name, that app's icon path, a reading).
struct DayHour {
    std::string id;
    Color tint = tokens::inkMuted;
    bool isGround = false;
    std::optional<std::string> holder;
    std::optional<std::string> iconPath;
    std::optional<std::string> reading;

    friend bool operator==(const DayHour&, const DayHour&) = default;
};

}  // namespace vantry
