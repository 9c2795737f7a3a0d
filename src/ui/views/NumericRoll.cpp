/*
 * Decides from the old and new number whether RollingDigits swaps its text at once or rolls it,
 * and in which direction.
 */
#include "ui/views/NumericRoll.h"

#include "ui/DesignTokens.h"

#include <utility>

namespace vantry {

NumericRoll::NumericRoll(QObject* parent) : RollingDigits(parent) {}

void NumericRoll::setFigure(const QString& text, std::optional<double> value, bool reduceMotion) {
    const std::optional<double> previous = std::exchange(value_, value);
    // Both numbers must exist, so the first figure appears at once. Going from 5 to 3 rolls with
    // the last argument true, for downward; 3 to 5 passes false.
    const bool rolls = value && previous && *value != *previous && !reduceMotion;
    setText(text, rolls ? std::optional<AnimationSpec>(tokens::tickLinear) : std::nullopt, rolls && *value < *previous);
}

}  // namespace vantry
