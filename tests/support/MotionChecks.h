#pragma once

#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QWidget>

namespace vantry::test {

// The widget and what it holds under Reduce Motion or not, its other
// overrides kept.
inline void setReduceMotion(QWidget& widget, bool reduce) {
    EnvironmentOverrides overrides = KitEnvironment::overridesOf(&widget);
    overrides.reduceMotion = reduce;
    KitEnvironment::setOverrides(&widget, overrides);
}

// The widget shows its own look: no motion on it, or one at rest.
inline bool stillAsItIs(const QWidget* widget) {
    const MotionEffect* motion = MotionEffect::find(widget);
    return !motion || (!motion->isAnimating() && motion->look() == MotionEffect::Look{});
}

// Runs the widget's motion to its end.
inline void settleMotion(QWidget* widget) {
    if (MotionEffect* motion = MotionEffect::find(widget))
        motion->lookAnimation().setCurrentTime(motion->lookAnimation().totalDuration());
}

}  // namespace vantry::test
