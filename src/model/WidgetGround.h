#pragma once

#include "base/RawEnum.h"

namespace vantry {

// A card's background.
enum class WidgetGround { paper, ink };

template <>
struct RawNames<WidgetGround> {
    static constexpr std::array names{"paper", "ink"};
};

}  // namespace vantry
