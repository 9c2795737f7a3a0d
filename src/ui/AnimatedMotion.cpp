#include "ui/AnimatedMotion.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"

#include <utility>

namespace vantry {

AnimatedMotion::AnimatedMotion(std::function<bool()> reduceMotion) : reduceMotion_(std::move(reduceMotion)) {}

AnimationSpec AnimatedMotion::spring(MotionKind kind) {
    switch (kind) {
        case MotionKind::quick: return tokens::quickSpring;
        case MotionKind::standard: return tokens::snapSpring;
        default: return tokens::settleSpring;
    }
}

void AnimatedMotion::animate(MotionKind kind, const std::function<void()>& body) {
    if (reduceMotion_ && reduceMotion_()) {
        MotionTransaction::Scope still(std::nullopt);  // not even an enclosing animation
        body();
        return;
    }
    MotionTransaction::Scope transaction(spring(kind));
    body();
}

}  // namespace vantry
