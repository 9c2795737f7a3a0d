#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vantry {

// The one-shot waits of the kit's timed behaviour: a hold's countdown, the
// return of a temporary caption, an action button's shortest working time
// and its outcome caption. They count on the monotonic clock, which stands
// still while the machine sleeps, so no wait ends across a suspend. A call
// back always comes later than the call that asked for it, on the main
// thread, and never after it was cancelled or its context object is gone.
// The app uses Qt's timers; tests install a clock they move by hand.
class KitTimers {
public:
    using Handle = std::uint64_t;
    virtual ~KitTimers() = default;

    virtual Handle after(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) = 0;
    // A cancelled or finished wait is forgotten; unknown handles are ignored.
    virtual void cancel(Handle handle) = 0;

    // The instance the kit uses: the installed one, else Qt's timers.
    static KitTimers& shared();
    // Installs `timers` (not owned) until it is replaced; nullptr goes back
    // to Qt's timers.
    static void install(KitTimers* timers);
};

}  // namespace vantry
