#pragma once

#include <chrono>
#include <optional>

namespace vantry {

// Turns the on/off signal of running work into a smooth activity level
// (0…1) and a continuous time warp for the progress plate. Marked only when
// the working state changes; between marks both are pure functions of the
// moment asked. Dates are on the monotonic clock, so a clock step or a
// suspend never makes the plate jump.
struct ProgressPlateClock {
    using Clock = std::chrono::steady_clock;

    double markWarp = 0;
    double markActivity = 0;
    std::optional<Clock::time_point> mark;
    bool isWorking = false;

    static constexpr double kWorkingRate = 1.8;  // per second, toward 1
    static constexpr double kIdleRate = 0.7;     // per second, toward 0
    static constexpr double kWarpSpeed = 1.3;    // warp seconds per second at full activity

    // The activity at `now`: from the mark's activity toward 1 while
    // working (toward 0 while idle), exponentially. A moment before the mark
    // counts as the mark; without a mark, the mark's activity.
    double activityAt(Clock::time_point now) const;

    // The mark's warp plus 1.3 × the integral of the activity since the mark.
    double warpAt(Clock::time_point now) const;

    // Marks the clock when the working state changes (or on the first call):
    // warp and activity as of `now`, then the mark and the state.
    void record(bool working, Clock::time_point now);

    friend bool operator==(const ProgressPlateClock&, const ProgressPlateClock&) = default;
};

}  // namespace vantry
