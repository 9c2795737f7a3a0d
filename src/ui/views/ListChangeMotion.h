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
// Reduce Motion (the widget's environment) or off screen the rows change at
// once. Main thread only.
class ListChangeMotion {
public:
    void note();
    void arrive(QWidget* widget);

    // What the next arrival moves with.
    const std::optional<AnimationSpec>& pending() const { return pending_; }

private:
    std::optional<AnimationSpec> pending_;
};

}  // namespace vantry
