/*
 * Runs one-shot waits on the installed timers or the event loop's, looked up at each call, so a
 * cancel goes to the timers current then, not to those that issued the handle.
 */
#include "ui/services/KitTimers.h"

#include "base/services/EventLoopTimers.h"

#include <QPointer>

namespace vantry {

namespace {

SchedulerTimers* installed = nullptr;

}  // namespace

SchedulerTimers& KitTimers::timers() {
    static EventLoopTimers eventLoop;
    return installed ? *installed : eventLoop;
}

void KitTimers::install(SchedulerTimers* timers) {
    installed = timers;
}

KitTimers::Handle KitTimers::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
    // Fractional seconds keep the milliseconds: 250 ms becomes 0.25.
    const double seconds = std::chrono::duration<double>(delay).count();
    return timers().startOnce(seconds, [guard = QPointer<QObject>(context), action = std::move(action)] {
        // A null context leaves the guard null from the start, so such an action never runs.
        if (!guard) return;
        const std::function<void()> run = action;  // the action may take its object, and this wait, with it
        run();
    });
}

void KitTimers::cancel(Handle handle) {
    timers().cancel(handle);
}

}  // namespace vantry
