#include "ui/views/ListChangeMotion.h"

#include "ui/MotionTransaction.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QWidget>

#include <utility>

namespace vantry {

void ListChangeMotion::note() {
    pending_ = MotionTransaction::current();
}

void ListChangeMotion::arrive(QWidget* widget) {
    crossfade(widget, std::exchange(pending_, std::nullopt));
}

void ListChangeMotion::crossfade(QWidget* widget, std::optional<AnimationSpec> animation) {
    if (!widget->isVisible() || widget->size().isEmpty() || KitEnvironment::of(widget).reduceMotion) animation.reset();
    // An immediate change also ends an earlier fade: its picture shows rows that are gone.
    MotionEffect* effect = animation ? MotionEffect::on(widget) : MotionEffect::find(widget);
    if (effect) effect->crossfade(widget, animation);
}

}  // namespace vantry
