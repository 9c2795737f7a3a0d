#pragma once

#include "base/Dates.h"
#include "base/SchedulerTimers.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Runs the app's periodic jobs: one repeating timer per job, thinned to every
// n-th fire while no window or popover shows, plus an optional launch fire.
// Main thread only.
class PollingScheduler {
public:
    struct Job {
        std::string name;
        double interval = 0;
        double tolerance = 0;
        // Without UI the tick runs only on fires whose count is a multiple of
        // this; below 2 means every fire.
        int hiddenStride = 1;
        bool firesAtLaunch = false;
        double launchDelay = 0;
        std::function<void()> tick;
    };

    explicit PollingScheduler(std::shared_ptr<SchedulerTimers> timers,
                              std::function<bool()> isUIVisible = [] { return true; });
    ~PollingScheduler();
    PollingScheduler(const PollingScheduler&) = delete;
    PollingScheduler& operator=(const PollingScheduler&) = delete;

    // The visibility test consulted by fire (replaceable before start).
    std::function<bool()> isUIVisible;

    // Replaces the job list and restarts everything: old timers stop, pending
    // launch fires are dropped, counts start again at 0.
    void start(std::vector<Job> jobs);
    // Ends every job (the quit's step): timers stop and pending launch
    // fires are dropped; the list stays, so a later start may replace it.
    void stop();

    // The action of the timer of the job at `index`.
    void fire(std::size_t index);

    const std::vector<Job>& jobs() const { return jobs_; }
    const std::vector<long>& fireCounts() const { return fireCounts_; }
    std::size_t timerCount() const { return timers_.size(); }
    std::size_t launchFireCount() const { return launchFires_.size(); }
    const std::optional<Date>& startedAt() const { return startedAt_; }
    bool isRunning() const { return isRunning_; }

private:
    void stopTimers();
    void cancelLaunchFires();

    std::shared_ptr<SchedulerTimers> facility_;
    std::vector<Job> jobs_;
    std::vector<SchedulerTimers::Handle> timers_;
    std::vector<long> fireCounts_;
    std::vector<SchedulerTimers::Handle> launchFires_;
    std::optional<Date> startedAt_;
    bool isRunning_ = false;
    // Timer actions hold only this, so a fire after the scheduler is gone
    // does nothing.
    std::shared_ptr<PollingScheduler*> self_;
    Log log_{"launch"};
};

}  // namespace vantry
