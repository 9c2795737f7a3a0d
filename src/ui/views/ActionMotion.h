#pragma once

#include "ui/AnimationSpec.h"

#include <optional>

class QWidget;

namespace vantry {

// The animation an action runs its change in: none when Reduce Motion is on
// (the widget's environment, or the desktop's at this moment).
std::optional<AnimationSpec> actionMotion(const QWidget* widget, AnimationSpec animation);

}  // namespace vantry
