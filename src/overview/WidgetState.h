#pragma once

#include "base/RawEnum.h"
#include "overview/WidgetReading.h"

#include <optional>

namespace vantry {

// The condition a card is drawn in.
enum class WidgetState { resting, hover, needsYou, learning, loading, unavailable, arranging };

template <>
struct RawNames<WidgetState> {
    static constexpr std::array names{"resting", "hover",       "needsYou", "learning",
                                      "loading", "unavailable", "arranging"};
};

// The card's state for a reading, first rule that holds: a widget that does
// not apply has none; while the board is arranged it is arranging; before
// its probe answered, loading; then unavailable (the probe failed), needs
// you, learning, and otherwise `pointerIsOver` (hover or resting).
std::optional<WidgetState> widgetState(const WidgetReading& reading, bool isArranging, WidgetState pointerIsOver);

}  // namespace vantry
