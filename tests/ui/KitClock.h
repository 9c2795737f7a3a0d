#pragma once

#include "monitoring/FakeSchedulerTimers.h"
#include "ui/services/KitTimers.h"

#include <chrono>

namespace vantry::test {

// The kit's waits on the scheduler's fake clock, for the life of the object:
// `advance` runs every wait that falls due, in order.
class KitClock {
public:
    KitClock() { KitTimers::install(&timers); }
    ~KitClock() { KitTimers::install(nullptr); }
    KitClock(const KitClock&) = delete;
    KitClock& operator=(const KitClock&) = delete;

    void advance(std::chrono::milliseconds by) { timers.advance(std::chrono::duration<double>(by).count()); }
    std::size_t pending() const { return timers.onceCount(); }

    FakeSchedulerTimers timers;
};

}  // namespace vantry::test
