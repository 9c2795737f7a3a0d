#pragma once

#include "ui/AnimationSpec.h"

class QWidget;

namespace vantry {

// One content handing its place to the next: the outgoing one fades out at
// once with `leaving`; after `gap` seconds the incoming one fades in while
// travelling `travel` pixels into place (up from below when rising, down
// from above otherwise) with `arriving`. Under Reduce Motion both are plain
// fades.
struct MotionHandover {
    AnimationSpec leaving;
    AnimationSpec arriving;
    double gap = 0;
    double travel = 0;

    // Leaving 0.2 s ease-out; arriving the 0.3 s critically damped spring
    // after 0.16 s, over 8 pixels.
    static const MotionHandover& standard();

    // Removes `outgoing` (hidden afterwards; may be null) and inserts `incoming`.
    void swap(QWidget* outgoing, QWidget* incoming, bool rising) const;
};

}  // namespace vantry
