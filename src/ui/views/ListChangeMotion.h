#pragma once

#include "ui/AnimationSpec.h"

#include <optional>

class QWidget;

namespace vantry {

// Rows worked out away from the main thread arrive after the change that
// asked for them, once its transaction has closed. `note()`, at the change,
// keeps the animation of the transaction open then (none outside one; the
// latest change decides); `arrive`, right before the rows change, crossfades
// the widget from the old rows to the new ones with it. With none, under
// Reduce Motion (the widget's environment), off screen or while the widget
// has no size yet, the rows change at once. Main thread only.
class ListChangeMotion {
public:
    void note();
    void arrive(QWidget* widget);

    // What the next arrival moves with.
    const std::optional<AnimationSpec>& pending() const { return pending_; }

    // Crossfades the widget from how it looks now to what the caller changes
    // next, with the animation; at once in the cases above.
    static void crossfade(QWidget* widget, std::optional<AnimationSpec> animation);

private:
    std::optional<AnimationSpec> pending_;
};

}  // namespace vantry
