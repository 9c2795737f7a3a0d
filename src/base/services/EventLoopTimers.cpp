#include "base/services/EventLoopTimers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantry {

namespace {

int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(INT32_MAX)));
}

}  // namespace

EventLoopTimers::~EventLoopTimers() {
    for (auto& [handle, timer] : timers_)
        if (timer) delete timer.data();
}

SchedulerTimers::Handle EventLoopTimers::add(QTimer* timer) {
    Handle handle = next_++;
    timers_[handle] = timer;
    return handle;
}

SchedulerTimers::Handle EventLoopTimers::startRepeating(double intervalSeconds, double toleranceSeconds,
                                                        std::function<void()> action) {
    auto* timer = new QTimer;
    timer->setSingleShot(false);
    timer->setInterval(std::max(1, milliseconds(intervalSeconds)));
    // Qt has no free tolerance; a coarse timer may move a fire by up to 5 %.
    timer->setTimerType(toleranceSeconds > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)] { action(); });
    timer->start();
    return add(timer);
}

SchedulerTimers::Handle EventLoopTimers::startOnce(double delaySeconds, std::function<void()> action) {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(milliseconds(delaySeconds));
    Handle handle = next_;
    QObject::connect(timer, &QTimer::timeout, timer, [this, handle, timer, action = std::move(action)] {
        timers_.erase(handle);
        timer->deleteLater();
        action();
    });
    timer->start();
    return add(timer);
}

void EventLoopTimers::cancel(Handle handle) {
    auto found = timers_.find(handle);
    if (found == timers_.end()) return;
    if (QTimer* timer = found->second) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.erase(found);
}

}  // namespace vantry
