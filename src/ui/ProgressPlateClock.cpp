#include "ui/ProgressPlateClock.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

struct Approach {
    double dt;
    double target;
    double rate;
};

Approach approach(const ProgressPlateClock& clock, ProgressPlateClock::Clock::time_point now) {
    const double dt = std::max(std::chrono::duration<double>(now - *clock.mark).count(), 0.0);
    return clock.isWorking ? Approach{dt, 1.0, ProgressPlateClock::kWorkingRate}
                           : Approach{dt, 0.0, ProgressPlateClock::kIdleRate};
}

}  // namespace

double ProgressPlateClock::activityAt(Clock::time_point now) const {
    if (!mark) return markActivity;
    const Approach a = approach(*this, now);
    return a.target + (markActivity - a.target) * std::exp(-a.rate * a.dt);
}

double ProgressPlateClock::warpAt(Clock::time_point now) const {
    if (!mark) return markWarp;
    const Approach a = approach(*this, now);
    return markWarp +
           kWarpSpeed * (a.target * a.dt + (markActivity - a.target) * (1 - std::exp(-a.rate * a.dt)) / a.rate);
}

void ProgressPlateClock::record(bool working, Clock::time_point now) {
    if (working == isWorking && mark) return;
    const double warp = warpAt(now);
    const double activity = activityAt(now);
    markWarp = warp;
    markActivity = activity;
    mark = now;
    isWorking = working;
}

}  // namespace vantry
