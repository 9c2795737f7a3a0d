/*
 * Animates a widget between its own look and a hidden one computed from a Transition. insert()
 * jumps to the hidden look and animates to the default look, while remove() animates the other
 * way, then hides the widget and puts the default look back so that the next show does not start
 * out invisible. Both pass the transition through effective() first, so Reduce Motion is applied
 * in one place.
 */
#include "ui/views/MotionTransition.h"

#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QPointer>
#include <QWidget>

namespace vantry {

namespace {

// The edge shift uses the widget's size at the time of the call and adds to the plain offset: a
// widget 40 high with offset (0, 8) and the top edge ends at (0, -32).
MotionEffect::Look hiddenLook(const QWidget* widget, const Transition& transition) {
    QPointF offset = transition.offset;
    if (transition.edge) {
        switch (*transition.edge) {
            case Qt::TopEdge: offset += QPointF(0, -widget->height()); break;
            case Qt::BottomEdge: offset += QPointF(0, widget->height()); break;
            case Qt::LeftEdge: offset += QPointF(-widget->width(), 0); break;
            case Qt::RightEdge: offset += QPointF(widget->width(), 0); break;
        }
    }
    return {transition.opacity, offset, transition.scale};
}

}  // namespace

// Opacities and scales multiply and offsets add, so a default Transition changes nothing. Only one
// edge survives: this one's if set, else the other's. appearRise() gives opacity 1 × 0 = 0 at
// offset (0, 8).
Transition Transition::combined(const Transition& other) const {
    Transition out;
    out.opacity = opacity * other.opacity;
    out.offset = offset + other.offset;
    out.scale = scale * other.scale;
    out.edge = edge ? edge : other.edge;
    return out;
}

Transition MotionTransition::effective(const QWidget* widget, const Transition& transition) {
    return KitEnvironment::of(widget).reduceMotion ? Transition::fade() : transition;
}

void MotionTransition::insert(QWidget* widget, const Transition& transition, std::optional<AnimationSpec> animation) {
    MotionEffect* effect = MotionEffect::on(widget);
    widget->show();
    if (!effect) return;
    if (!animation) {
        // With no animation the default look is still applied, which clears whatever look an
        // earlier transition left.
        effect->animateTo({}, std::nullopt);
        return;
    }
    // Must come before animateTo(), which would otherwise start from the look the widget has now.
    effect->setLook(hiddenLook(widget, effective(widget, transition)));
    effect->animateTo({}, animation);
}

void MotionTransition::remove(QWidget* widget, const Transition& transition, std::optional<AnimationSpec> animation,
                              std::function<void()> then) {
    MotionEffect* effect = MotionEffect::on(widget);
    QPointer<QWidget> guarded(widget);
    // Captures by value because it can run long after this call returns. The widget may be deleted
    // in the meantime, so it and its effect are touched only while the guard holds; `then` runs in
    // either case.
    auto finish = [guarded, effect, then = std::move(then)] {
        if (guarded) {
            guarded->hide();
            if (effect) effect->setLook({});
        }
        if (then) then();
    };
    // Here the widget is hidden and `then` has run before remove() returns.
    if (!effect || !animation) {
        finish();
        return;
    }
    effect->animateTo(hiddenLook(widget, effective(widget, transition)), animation, finish);
}

}  // namespace vantry
