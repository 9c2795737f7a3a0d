#pragma once

namespace vantry {

// The look of content that loops while it can be seen: opacity first, then
// a vertical offset (pixels, positive moves down) and a uniform scale about
// its centre.
struct EffectLook {
    double opacity = 1;
    double offsetY = 0;
    double scale = 1;

    // The look `t` of the way from `from` to `to` (t is not clamped, so a
    // spring's overshoot carries through).
    static EffectLook mix(const EffectLook& from, const EffectLook& to, double t);

    friend bool operator==(const EffectLook&, const EffectLook&) = default;
};

// The four "alive" loops and what each shows: its state false, its state true
// (the loop swings between the two, one half-cycle each way) and its still
// look under Reduce Motion, which wins whatever the state.
//   breathe       scale 1 / `to`, still 1; half-cycle `period`
//   plungeBounce  offset +2.5 / −2.5, still 0; half-cycle 0.65 s
//   livePulse     opacity `dim` scale 1 / opacity 1 scale `to`, still 1 and 1; 1.1 s
//   glow          opacity 0.35 scale 1 / 0.68 and 1.13, still 0.5 and 1.05; `period`
struct LoopEffectLook {
    enum class Kind { breathe, plungeBounce, livePulse, glow };

    Kind kind = Kind::breathe;
    double period = 0;  // seconds of one half-cycle (breathe, glow)
    double to = 1;      // scale at the top (breathe, livePulse)
    double dim = 1;     // opacity at the low point (livePulse)

    static constexpr LoopEffectLook breathe(double period, double to) { return {Kind::breathe, period, to}; }
    static constexpr LoopEffectLook plungeBounce() { return {Kind::plungeBounce}; }
    static constexpr LoopEffectLook livePulse(double dim, double to) { return {Kind::livePulse, 0, to, dim}; }
    static constexpr LoopEffectLook glow(double period) { return {Kind::glow, period}; }

    static constexpr double kBounce = 2.5;
    static constexpr double kBounceHalfCycle = 0.65;
    static constexpr double kPulseHalfCycle = 1.1;

    // Seconds of one swing from the false look to the true one.
    double halfCycle() const;
    EffectLook look(bool state) const;
    EffectLook stillLook() const;

    friend bool operator==(const LoopEffectLook&, const LoopEffectLook&) = default;
};

}  // namespace vantry
