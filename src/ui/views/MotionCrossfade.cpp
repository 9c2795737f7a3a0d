/*
 * Has the old picture taken first and then runs the callback, so the fade ends on the changed
 * content.
 */
#include "ui/views/MotionCrossfade.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QWidget>

namespace vantry {

AnimationSpec MotionCrossfade::effectiveAnimation(const AnimationSpec& animation, bool reduceMotion) {
    return reduceMotion ? tokens::quickEase : animation;
}

void MotionCrossfade::change(QWidget* widget, const AnimationSpec& animation, const std::function<void()>& change) {
    // A widget that is not visible has no old picture worth keeping, so it changes without a fade.
    MotionEffect* effect = widget->isVisible() ? MotionEffect::on(widget) : nullptr;
    if (effect) effect->crossfade(widget, effectiveAnimation(animation, KitEnvironment::of(widget).reduceMotion));
    change();
    widget->update();
}

}  // namespace vantry
