#pragma once

#include <functional>

namespace vantry {

// How a state change is animated; the animations themselves belong to the
// animated implementation of the view kit.
enum class MotionKind { quick, standard, relaxed };

// The seam through which a service applies a change to observable state with
// or without animation. Main thread only.
class MotionAnimating {
public:
    virtual ~MotionAnimating() = default;
    virtual void animate(MotionKind kind, const std::function<void()>& body) = 0;
};

// Applies every change at once: what services get unless the launch hands
// them the animated motion.
class InstantMotion final : public MotionAnimating {
public:
    void animate(MotionKind, const std::function<void()>& body) override { body(); }
};

}  // namespace vantry
