/*
 * Blocks a thread until a timer rings, a stop is requested or a deadline on the uptime clock
 * passes. Both signals are file descriptors, so one poll watches them together. A ring is used up
 * by the wait that reports it, while a stop stays in force until resume.
 */
#include "platform/WakeAlarm.h"

#include "platform/UptimeClock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vantry {

namespace {

itimerspec oneShot(std::uint64_t nanos) {
    itimerspec value{};
    value.it_value.tv_sec = static_cast<time_t>(nanos / 1'000'000'000);
    value.it_value.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
    return value;
}

// poll's milliseconds, rounded up so a deadline is never met early.
int millisecondsUntil(std::optional<std::uint64_t> deadline) {
    if (!deadline) return -1;
    const std::uint64_t now = uptimeNanos();
    if (*deadline <= now) return 0;
    // With 1 ns left this gives (1 + 999,999) / 1,000,000 = 1 ms, where plain division would give
    // 0.
    const std::uint64_t millis = (*deadline - now + 999'999) / 1'000'000;
    return millis > INT_MAX ? INT_MAX : static_cast<int>(millis);
}

}  // namespace

WakeAlarm::WakeAlarm()
    : timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeAlarm::~WakeAlarm() {
    if (timer_ >= 0) ::close(timer_);
    if (stop_ >= 0) ::close(stop_);
}

void WakeAlarm::arm(std::uint64_t afterNanos) {
    if (timer_ < 0) return;
    // A zero time would disarm the timer, so an immediate ring is asked for as 1 ns.
    const itimerspec value = oneShot(afterNanos > 0 ? afterNanos : 1);
    ::timerfd_settime(timer_, 0, &value, nullptr);
}

void WakeAlarm::disarm() {
    if (timer_ < 0) return;
    const itimerspec value{};
    ::timerfd_settime(timer_, 0, &value, nullptr);
}

WakeAlarm::Woken WakeAlarm::wait(std::optional<std::uint64_t> deadline) {
    if (!valid()) {
        const int millis = millisecondsUntil(deadline);
        if (millis > 0) ::poll(nullptr, 0, millis);
        return Woken::timedOut;
    }
    for (;;) {
        pollfd watched[2] = {{stop_, POLLIN, 0}, {timer_, POLLIN, 0}};
        const int ready = ::poll(watched, 2, millisecondsUntil(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Woken::timedOut;
        }
        // Checked before the timer, so a stop wins when both are ready. It is not read here, so
        // later waits return stopped too.
        if (watched[0].revents & POLLIN) return Woken::stopped;
        if (watched[1].revents & POLLIN) {
            std::uint64_t expirations = 0;
            // Another arm between poll and read leaves nothing to read: not a ring.
            if (::read(timer_, &expirations, sizeof expirations) == sizeof expirations) return Woken::rang;
            continue;
        }
        // A wait capped at INT_MAX ms, about 24 days, can run out before the deadline; the loop
        // then polls again.
        if (ready == 0 && millisecondsUntil(deadline) == 0) return Woken::timedOut;
    }
}

void WakeAlarm::stop() {
    if (stop_ < 0) return;
    const std::uint64_t one = 1;
    while (::write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeAlarm::resume() {
    if (stop_ < 0) return;
    // One read resets the counter to zero however many stops were added. With none pending, the
    // non-blocking read fails and the loop ends.
    std::uint64_t count = 0;
    while (::read(stop_, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace vantry
