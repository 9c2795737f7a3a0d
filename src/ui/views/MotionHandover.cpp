/*
 * Gives both widgets their transitions in one call and leaves the timing to the arrival's delay.
 */
#include "ui/views/MotionHandover.h"

#include "ui/DesignTokens.h"
#include "ui/views/MotionTransition.h"

#include <QWidget>

namespace vantry {

const MotionHandover& MotionHandover::standard() {
    static const MotionHandover handover{tokens::quickEase, tokens::settleSpring, 0.16, 8};
    return handover;
}

void MotionHandover::swap(QWidget* outgoing, QWidget* incoming, bool rising) const {
    if (outgoing) MotionTransition::remove(outgoing, Transition::fade(), leaving);
    if (incoming) {
        // Y grows downwards, so with a travel of 8 a rising arrival starts at +8 and any other at
        // -8.
        const Transition arrival = Transition::offsetBy({0, rising ? travel : -travel}).combined(Transition::fade());
        MotionTransition::insert(incoming, arrival, arriving.delayed(gap));
    }
}

}  // namespace vantry
