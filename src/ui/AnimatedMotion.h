#pragma once

#include "ui/AnimationSpec.h"
#include "ui/MotionAnimating.h"

#include <functional>

namespace vantry {

// The animated side of the motion seam: runs the body once, synchronously,
// inside a transaction carrying the spring of the kind, so the views that
// show the state the body writes move to it; with the desktop's Reduce
// Motion on (asked anew at every call) it runs the body outside any
// transaction and the views jump. Main thread only.
class AnimatedMotion final : public MotionAnimating {
public:
    explicit AnimatedMotion(std::function<bool()> reduceMotion);

    void animate(MotionKind kind, const std::function<void()>& body) override;

    // quick 0.2 s / 0.85, standard 0.25 s / 1.0, relaxed (gentle) 0.3 s / 1.0.
    static AnimationSpec spring(MotionKind kind);

private:
    std::function<bool()> reduceMotion_;
};

}  // namespace vantry
