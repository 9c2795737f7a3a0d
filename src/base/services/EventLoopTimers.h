#pragma once

#include "base/SchedulerTimers.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>

namespace vantry {

// The scheduler's timers on the Qt event loop of the thread that makes them
// (the main thread). A job with a tolerance gets a coarse timer so that the
// system can group wake-ups; one-shot delays run on the monotonic clock and
// always after the call that started them has returned.
class EventLoopTimers final : public SchedulerTimers {
public:
    EventLoopTimers() = default;
    ~EventLoopTimers() override;

    Handle startRepeating(double intervalSeconds, double toleranceSeconds, std::function<void()> action) override;
    Handle startOnce(double delaySeconds, std::function<void()> action) override;
    void cancel(Handle handle) override;

    std::size_t activeCount() const { return timers_.size(); }

private:
    Handle add(QTimer* timer);

    std::map<Handle, QPointer<QTimer>> timers_;
    Handle next_ = 1;
};

}  // namespace vantry
