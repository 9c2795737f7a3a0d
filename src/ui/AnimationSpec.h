#pragma once

namespace vantry {

// One animation of the kit: an ease or linear curve over a duration, or a
// damped spring given by its response (the period of the undamped
// oscillation, seconds) and damping fraction (1 is critically damped, below
// 1 overshoots). Optionally delayed and repeated. Pure values; the views
// drive them with their toolkit's timers.
struct AnimationSpec {
    enum class Curve { linear, easeIn, easeOut, easeInOut, spring };

    Curve curve = Curve::linear;
    double duration = 0;  // seconds, curves only
    double response = 0;  // seconds, springs only
    double dampingFraction = 1;
    double delay = 0;
    int repeats = 0;  // passes after the first; -1 repeats forever
    bool autoreverses = false;

    static constexpr AnimationSpec linear(double seconds) { return {Curve::linear, seconds}; }
    static constexpr AnimationSpec easeIn(double seconds) { return {Curve::easeIn, seconds}; }
    static constexpr AnimationSpec easeOut(double seconds) { return {Curve::easeOut, seconds}; }
    static constexpr AnimationSpec easeInOut(double seconds) { return {Curve::easeInOut, seconds}; }
    static constexpr AnimationSpec spring(double response, double dampingFraction) {
        return {Curve::spring, 0, response, dampingFraction};
    }

    constexpr AnimationSpec delayed(double seconds) const {
        AnimationSpec copy = *this;
        copy.delay = seconds;
        return copy;
    }
    constexpr AnimationSpec repeatingForever(bool reverses) const {
        AnimationSpec copy = *this;
        copy.repeats = -1;
        copy.autoreverses = reverses;
        return copy;
    }

    // Seconds of one pass: the duration of a curve, the settling time of a
    // spring (until it stays within 0.001 of its target).
    double passDuration() const;

    // The curve's value at `seconds` into one pass, 0 at the start and 1 at
    // the end; a spring below critical damping overshoots 1 on the way.
    double value(double seconds) const;

    friend constexpr bool operator==(const AnimationSpec&, const AnimationSpec&) = default;
};

}  // namespace vantry
