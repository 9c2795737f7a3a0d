#pragma once

#include "base/SchedulerTimers.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace vantry {

// The one-shot waits of the kit's timed behaviour: a hold's countdown, the
// return of a temporary caption, an action button's shortest working time
// and its outcome caption. They are the scheduler's one-shot delays, which
// run on the monotonic clock (it stands still while the machine sleeps, so
// no wait ends across a suspend) and always call back after the call that
// asked, on the main thread. The kit ties each wait to an object: a wait
// whose object is gone does nothing. The app uses the event-loop timers;
// tests install a fake clock.
class KitTimers {
public:
    using Handle = SchedulerTimers::Handle;

    static Handle after(std::chrono::milliseconds delay, QObject* context, std::function<void()> action);
    // A cancelled or finished wait is forgotten; unknown handles are ignored.
    static void cancel(Handle handle);

    // The timers the kit waits on: the installed ones, else the event loop's.
    static SchedulerTimers& timers();
    // Installs `timers` (not owned); nullptr goes back to the event loop's.
    static void install(SchedulerTimers* timers);
};

}  // namespace vantry
