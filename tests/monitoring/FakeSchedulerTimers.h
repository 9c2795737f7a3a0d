#pragma once

#include "monitoring/PollingScheduler.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace vantry::test {

// A fake clock for the scheduler: timers fire only when the test advances
// time, in the order they come due (ties in creation order).
class FakeSchedulerTimers final : public SchedulerTimers {
public:
    struct Timer {
        double interval = 0;
        double tolerance = 0;
        double due = 0;
        bool repeating = false;
        std::function<void()> action;
    };

    Handle startRepeating(double interval, double tolerance, std::function<void()> action) override {
        Handle h = next_++;
        timers_[h] = Timer{interval, tolerance, now_ + interval, true, std::move(action)};
        return h;
    }
    Handle startOnce(double delay, std::function<void()> action) override {
        Handle h = next_++;
        timers_[h] = Timer{0, 0, now_ + std::max(delay, 0.0), false, std::move(action)};
        return h;
    }
    void cancel(Handle h) override {
        timers_.erase(h);
        ++cancelled_;
    }

    // Runs everything due up to now + seconds (a delay of 0 runs on advance(0)).
    void advance(double seconds) {
        double until = now_ + seconds;
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= until + 1e-9 && (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            if (next == timers_.end()) break;
            now_ = std::max(now_, next->second.due);
            Handle h = next->first;
            auto action = next->second.action;
            if (next->second.repeating)
                next->second.due += next->second.interval;
            else
                timers_.erase(next);
            action();
            (void)h;
        }
        now_ = until;
    }

    std::size_t repeatingCount() const {
        return std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return t.second.repeating; });
    }
    std::size_t onceCount() const { return timers_.size() - repeatingCount(); }
    const std::map<Handle, Timer>& timers() const { return timers_; }
    int cancelledCount() const { return cancelled_; }
    double now() const { return now_; }

private:
    std::map<Handle, Timer> timers_;
    Handle next_ = 1;
    double now_ = 0;
    int cancelled_ = 0;
};

}  // namespace vantry::test
