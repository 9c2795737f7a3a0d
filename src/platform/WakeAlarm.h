#pragma once

#include <cstdint>
#include <optional>

namespace vantry {

// A one-shot alarm that one thread sets and another sleeps on, so the
// sleeping thread wakes when something is due instead of waking to look.
// Times are nanoseconds of the monotonic clock (UptimeClock). Arming,
// disarming and stopping may come from any thread; one thread waits.
// Linux: a timerfd and an eventfd, polled together.
class WakeAlarm {
public:
    enum class Woken { rang, stopped, timedOut };

    WakeAlarm();
    ~WakeAlarm();
    WakeAlarm(const WakeAlarm&) = delete;
    WakeAlarm& operator=(const WakeAlarm&) = delete;

    // False when the kernel gave no alarm: arming then does nothing and a
    // wait returns at its deadline (or at once without one).
    bool valid() const { return timer_ >= 0 && stop_ >= 0; }

    // Rings `afterNanos` from now (at least 1), replacing any time set before.
    void arm(std::uint64_t afterNanos);
    void disarm();

    // Sleeps until the alarm rings, stop() is called, or the monotonic clock
    // reaches `deadline` (none: no deadline). A ring is taken by the wait
    // that sees it; a stop stays until resume().
    Woken wait(std::optional<std::uint64_t> deadline);

    void stop();
    void resume();

private:
    int timer_ = -1;
    int stop_ = -1;
};

}  // namespace vantry
