#pragma once

#include "ui/services/KitTimers.h"

#include <functional>

namespace vantry {

// Stops timed samples in the state they show: waits shorter than
// `endsBelowSeconds` end at once (an action button's shortest working time
// below one second; a hold's 1.4 s countdown when a sample shows what a
// finished hold leaves), longer ones never (the return from an outcome or
// a teaching caption). Installed only while a sample is made.
class FrozenTimers final : public SchedulerTimers {
public:
    explicit FrozenTimers(double endsBelowSeconds = 1)
        : previous_(&KitTimers::timers()), endsBelow_(endsBelowSeconds) {
        KitTimers::install(this);
    }
    ~FrozenTimers() override { KitTimers::install(previous_); }

    Handle startRepeating(double, double, std::function<void()>) override { return ++last_; }
    Handle startOnce(double delaySeconds, std::function<void()> action) override {
        if (delaySeconds < endsBelow_) action();
        // Far from the handles of the event-loop timers, so a later cancel hits nothing.
        return ++last_;
    }
    void cancel(Handle) override {}

private:
    SchedulerTimers* previous_;
    double endsBelow_;
    Handle last_ = Handle(1) << 60;
};

}  // namespace vantry
