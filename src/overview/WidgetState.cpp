#include "overview/WidgetState.h"

namespace vantry {

std::optional<WidgetState> widgetState(const WidgetReading& reading, bool isArranging, WidgetState pointerIsOver) {
    if (!reading.applicable) return std::nullopt;
    if (isArranging) return WidgetState::arranging;
    if (!reading.scanReturned) return WidgetState::loading;
    if (reading.probeFailed) return WidgetState::unavailable;
    if (reading.needsYou) return WidgetState::needsYou;
    if (reading.learning) return WidgetState::learning;
    return pointerIsOver;
}

}  // namespace vantry
