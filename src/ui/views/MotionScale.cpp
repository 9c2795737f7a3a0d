/*
 * Changes only the scale in the look a widget's motions share, and sets the anchor first so the
 * movement uses it.
 */
#include "ui/views/MotionScale.h"

#include "ui/MotionTransaction.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

namespace vantry {

double MotionScale::effectiveFactor(double scale, bool active, bool reduceMotion) {
    return active && !reduceMotion ? scale : 1.0;
}

void MotionScale::apply(QWidget* widget, double scale, bool active, QPointF anchor) {
    MotionEffect* effect = MotionEffect::on(widget);
    if (!effect) return;
    effect->setAnchor(anchor);
    // Opacity and offset are taken as they stand now and become part of the target.
    MotionEffect::Look look = effect->look();
    look.scale = effectiveFactor(scale, active, KitEnvironment::of(widget).reduceMotion);
    effect->animateTo(look, MotionTransaction::current());
}

}  // namespace vantry
