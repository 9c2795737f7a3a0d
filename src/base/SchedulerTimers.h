#pragma once

#include <cstdint>
#include <functional>

namespace vantry {

// The timers the scheduler runs on: repeating timers with a tolerance and
// one-shot delays, all calling back on the main thread. The app hands the Qt
// event-loop implementation; tests drive a fake clock.
class SchedulerTimers {
public:
    using Handle = std::uint64_t;
    virtual ~SchedulerTimers() = default;

    virtual Handle startRepeating(double intervalSeconds, double toleranceSeconds, std::function<void()> action) = 0;
    // Never calls back before it returns, even with a delay of 0 or less.
    virtual Handle startOnce(double delaySeconds, std::function<void()> action) = 0;
    // A cancelled timer never calls back again; unknown handles are ignored.
    virtual void cancel(Handle handle) = 0;
};

}  // namespace vantry
