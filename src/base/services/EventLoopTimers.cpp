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

std::size_t& madeAndNotFreed() {
    static std::size_t count = 0;
    return count;
}

}  // namespace

std::size_t EventLoopTimers::timersInMemory() { return madeAndNotFreed(); }

// The owner's end frees every timer still made (running, or cancelled from
// its own callback and waiting), with the events posted to it.
EventLoopTimers::~EventLoopTimers() = default;

QTimer* EventLoopTimers::make() {
    auto* timer = new QTimer(&owner_);
    ++madeAndNotFreed();
    QObject::connect(timer, &QObject::destroyed, [] { --madeAndNotFreed(); });
    return timer;
}

SchedulerTimers::Handle EventLoopTimers::add(QTimer* timer) {
    Handle handle = next_++;
    timers_[handle] = timer;
    return handle;
}

void EventLoopTimers::fire(Handle handle, const std::function<void()>& action) {
    firing_.push_back(handle);
    action();
    firing_.erase(std::find(firing_.begin(), firing_.end(), handle));
}

SchedulerTimers::Handle EventLoopTimers::startRepeating(double intervalSeconds, double toleranceSeconds,
                                                        std::function<void()> action) {
    QTimer* timer = make();
    timer->setSingleShot(false);
    timer->setInterval(std::max(1, milliseconds(intervalSeconds)));
    // Qt has no free tolerance; a coarse timer may move a fire by up to 5 %.
    timer->setTimerType(toleranceSeconds > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    const Handle handle = next_;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [this, handle, action = std::move(action)] { fire(handle, action); });
    timer->start();
    return add(timer);
}

SchedulerTimers::Handle EventLoopTimers::startOnce(double delaySeconds, std::function<void()> action) {
    QTimer* timer = make();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(milliseconds(delaySeconds));
    const Handle handle = next_;
    QObject::connect(timer, &QTimer::timeout, timer, [this, handle, action = std::move(action)] {
        // Fired: no longer cancellable, and freed once its action returns.
        if (auto found = timers_.find(handle); found != timers_.end()) {
            found->second->deleteLater();
            timers_.erase(found);
        }
        fire(handle, action);
    });
    timer->start();
    return add(timer);
}

void EventLoopTimers::cancel(Handle handle) {
    auto found = timers_.find(handle);
    if (found == timers_.end()) return;
    QTimer* timer = found->second;
    timers_.erase(found);
    timer->stop();
    // A timer is not freed under its own callback; that one goes once the
    // callback has returned (or with this object).
    if (std::find(firing_.begin(), firing_.end(), handle) != firing_.end()) {
        timer->deleteLater();
    } else {
        delete timer;
    }
}

}  // namespace vantry
