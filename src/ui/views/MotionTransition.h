#pragma once

#include "ui/AnimationSpec.h"
#include "ui/MotionTransaction.h"

#include <QPointF>

#include <functional>
#include <optional>

class QWidget;

namespace vantry {

// How a widget comes and goes: the look of its hidden state. Transitions
// combine (a move with a fade).
struct Transition {
    double opacity = 1;
    QPointF offset;
    double scale = 1;
    // Moves by the widget's own height or width toward this edge when set.
    std::optional<Qt::Edge> edge;

    static Transition fade() { return {0}; }
    static Transition move(Qt::Edge edge) { return {1, {}, 1, edge}; }
    static Transition offsetBy(QPointF offset) { return {1, offset}; }
    static Transition scaled(double scale) { return {1, {}, scale}; }
    // Rises 8 pixels into place while fading in; sinks and fades going out.
    static Transition appearRise() { return offsetBy({0, 8}).combined(fade()); }

    Transition combined(const Transition& other) const;
};

// Shows and hides widgets with a transition: the widget moves from the
// hidden look to its own on insertion and back on removal, then is hidden.
// Under Reduce Motion (the widget's environment) every transition is a plain
// fade. The timing is the given animation, by default the transaction open
// at the moment of the change; with none the change is immediate.
// Main thread only.
class MotionTransition {
public:
    static void insert(QWidget* widget, const Transition& transition,
                       std::optional<AnimationSpec> animation = MotionTransaction::current());

    // `then` runs once the widget is hidden (for example to delete it).
    static void remove(QWidget* widget, const Transition& transition,
                       std::optional<AnimationSpec> animation = MotionTransaction::current(),
                       std::function<void()> then = {});

    // The transition as it applies in the widget's environment.
    static Transition effective(const QWidget* widget, const Transition& transition);
};

}  // namespace vantry
