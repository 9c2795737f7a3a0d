#include "ui/views/ActionMotion.h"

#include "ui/views/KitEnvironment.h"

namespace vantry {

std::optional<AnimationSpec> actionMotion(const QWidget* widget, AnimationSpec animation) {
    const bool reduce = (widget && KitEnvironment::of(widget).reduceMotion) || KitEnvironment::systemReduceMotion();
    if (reduce) return std::nullopt;
    return animation;
}

}  // namespace vantry
