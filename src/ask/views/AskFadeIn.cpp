/*
 * Fades a widget in through a temporary opacity effect, which a spring drives from 0 to 1 and
 * which comes off at the end. The property "askFade" marks the effect as its own, so a later call
 * can tell it from a foreign one.
 */
#include "ask/views/AskFadeIn.h"

#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace vantry {

void askFadeIn(QWidget* widget) {
    if (!widget) return;
    // A widget that already fades (or dims) keeps its own effect.
    if (widget->graphicsEffect() && !widget->graphicsEffect()->property("askFade").toBool()) return;
    auto* fade = new QGraphicsOpacityEffect(widget);
    fade->setProperty("askFade", true);
    fade->setOpacity(0);
    // Installing an effect deletes the one before it, so a call during a running fade starts again
    // from 0.
    widget->setGraphicsEffect(fade);
    auto* motion = new MotionScope(AnimationSpec::spring(0.3, 1.0), 0, fade);
    QPointer<QWidget> target(widget);
    QObject::connect(motion, &MotionScope::valueChanged, fade, [target, fade](double opacity) {
        // The widget may be gone or carry another effect by now, and that one must be left alone.
        if (!target || target->graphicsEffect() != fade) return;
        if (opacity >= 1) {
            target->setGraphicsEffect(nullptr);
        } else {
            fade->setOpacity(opacity);
        }
    });
    // Comes after the connection, so that a value reported at once under Reduce Motion still
    // reaches the handler.
    motion->change(1, KitEnvironment::of(widget).reduceMotion);
}

}  // namespace vantry
