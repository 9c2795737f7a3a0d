#pragma once

#include "ui/AnimationSpec.h"

#include <functional>

class QWidget;

namespace vantry {

// A change of what a widget shows, faded from the old picture to the new one
// with `animation`. Under Reduce Motion the fade stays, with the short 0.2 s
// ease-out in place of the caller's curve.
class MotionCrossfade {
public:
    // Runs `change` (which alters the widget) between taking the old picture
    // and fading to the new one.
    static void change(QWidget* widget, const AnimationSpec& animation, const std::function<void()>& change);

    static AnimationSpec effectiveAnimation(const AnimationSpec& animation, bool reduceMotion);
};

}  // namespace vantry
