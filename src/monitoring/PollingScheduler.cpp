#include "monitoring/PollingScheduler.h"

#include <chrono>
#include <utility>

namespace vantry {

PollingScheduler::PollingScheduler(std::shared_ptr<SchedulerTimers> timers, std::function<bool()> isUIVisible)
    : isUIVisible(std::move(isUIVisible)),
      facility_(std::move(timers)),
      self_(std::make_shared<PollingScheduler*>(this)) {}

PollingScheduler::~PollingScheduler() {
    *self_ = nullptr;
    stop();
}

void PollingScheduler::stop() {
    stopTimers();
    cancelLaunchFires();
}

void PollingScheduler::stopTimers() {
    for (auto handle : timers_) facility_->cancel(handle);
    timers_.clear();
    isRunning_ = false;
}

void PollingScheduler::cancelLaunchFires() {
    for (auto handle : launchFires_) facility_->cancel(handle);
    launchFires_.clear();
}

void PollingScheduler::start(std::vector<Job> jobs) {
    stop();
    jobs_ = std::move(jobs);
    startedAt_ = std::chrono::system_clock::now();

    std::weak_ptr<PollingScheduler*> weak = self_;
    if (!isRunning_ && !jobs_.empty()) {
        fireCounts_.assign(jobs_.size(), 0);
        std::vector<SchedulerTimers::Handle> created;
        created.reserve(jobs_.size());
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            created.push_back(facility_->startRepeating(jobs_[i].interval, jobs_[i].tolerance, [weak, i] {
                if (auto strong = weak.lock(); strong && *strong) (*strong)->fire(i);
            }));
        }
        timers_ = std::move(created);
        isRunning_ = true;
    }

    for (const auto& job : jobs_) {
        if (!job.firesAtLaunch) continue;
        // The launch fire carries its own copy of the tick: a later start
        // cancels it, so it never runs a job of another list.
        launchFires_.push_back(facility_->startOnce(
            job.launchDelay, [weak, name = job.name, delay = job.launchDelay, tick = job.tick] {
                auto strong = weak.lock();
                if (!strong || !*strong) return;
                (*strong)->log_.debug("launch fire {} after {}s", name, delay);
                if (tick) tick();
            }));
    }
}

void PollingScheduler::fire(std::size_t index) {
    if (index >= jobs_.size() || index >= fireCounts_.size()) return;
    long count = ++fireCounts_[index];
    const Job& job = jobs_[index];
    bool due = job.hiddenStride < 2 || (isUIVisible && isUIVisible()) || count % job.hiddenStride == 0;
    if (due && job.tick) {
        // Copy: a tick may restart the scheduler and replace the job list.
        auto tick = job.tick;
        tick();
    }
}

}  // namespace vantry
