#pragma once

#include "base/SchedulerTimers.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <map>
#include <vector>

namespace vantry {

// The scheduler's timers on the Qt event loop of the thread that makes them
// (the main thread). A job with a tolerance gets a coarse timer so that the
// system can group wake-ups; one-shot delays run on the monotonic clock and
// always after the call that started them has returned. Every timer is this
// object's own: a cancelled one is freed at once (one cancelled from its own
// callback once that returns), and whatever is left goes with this object,
// so nothing waits on an event loop that a quit may already have ended.
class EventLoopTimers final : public SchedulerTimers {
public:
    EventLoopTimers() = default;
    ~EventLoopTimers() override;

    Handle startRepeating(double intervalSeconds, double toleranceSeconds, std::function<void()> action) override;
    Handle startOnce(double delaySeconds, std::function<void()> action) override;
    void cancel(Handle handle) override;

    std::size_t activeCount() const { return timers_.size(); }
    // The timers every EventLoopTimers of the process has made and not yet
    // freed, running or not: what an owner's end must bring back to where it was.
    static std::size_t timersInMemory();

private:
    Handle add(QTimer* timer);
    QTimer* make();
    // Runs the action of the timer of `handle`, marked as firing meanwhile.
    void fire(Handle handle, const std::function<void()>& action);

    // The parent of every timer made here.
    QObject owner_;
    std::map<Handle, QTimer*> timers_;
    // The timers whose callback runs now (nested when a callback spins a loop).
    std::vector<Handle> firing_;
    Handle next_ = 1;
};

}  // namespace vantry
