#pragma once

#include "ui/AnimationSpec.h"
#include "ui/views/KitAnimation.h"

#include <QObject>

#include <optional>

namespace vantry {

// A number a widget draws (a wash's opacity, a press scale, an arc's length)
// that follows the widget's state: each new target is reached with the
// scope's animation, or, for a scope without one, with the animation of the
// transaction open at the moment of the change (`MotionTransaction`), or at
// once when there is none. Under Reduce Motion every change is immediate,
// whatever transaction is open. A change during a run starts from where the
// number is. Main thread only.
class MotionScope : public QObject {
    Q_OBJECT
public:
    MotionScope(std::optional<AnimationSpec> animation, double initial, QObject* parent = nullptr);

    // Moves to `target` as described above.
    void change(double target, bool reduceMotion);

    // Moves to `target` with exactly this animation, or at once with none.
    void changeWith(double target, std::optional<AnimationSpec> animation);

    double value() const { return value_; }
    double target() const { return target_; }
    bool isAnimating() const;

    // The running animation (tests step it with `setCurrentTime`).
    KitAnimation& animation() { return *runner_; }

signals:
    void valueChanged(double value);

private:
    void set(double value);

    std::optional<AnimationSpec> animation_;
    KitAnimation* runner_;
    double value_;
    double from_;
    double target_;
};

}  // namespace vantry
