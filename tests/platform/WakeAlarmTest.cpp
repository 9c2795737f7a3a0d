#include "platform/UptimeClock.h"
#include "platform/WakeAlarm.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace wakeAlarmTest {
namespace {

constexpr std::uint64_t kMillisecond = 1'000'000;

TEST(WakeAlarmTest, RingsOnceWhenDueAndNotWhenClearedOrReplaced) {
    WakeAlarm alarm;
    ASSERT_TRUE(alarm.valid());

    // Armed: the wait without a deadline ends with the ring, not before it.
    const std::uint64_t armedAt = uptimeNanos();
    alarm.arm(20 * kMillisecond);
    EXPECT_EQ(alarm.wait(std::nullopt), WakeAlarm::Woken::rang);
    EXPECT_GE(uptimeNanos() - armedAt, 20 * kMillisecond);
    // The ring was taken: the next wait meets its deadline.
    EXPECT_EQ(alarm.wait(uptimeNanos() + 30 * kMillisecond), WakeAlarm::Woken::timedOut);

    // Cleared before it was due, even after it became due unseen.
    alarm.arm(5 * kMillisecond);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    alarm.disarm();
    EXPECT_EQ(alarm.wait(uptimeNanos() + 30 * kMillisecond), WakeAlarm::Woken::timedOut);

    // Armed again further out: the earlier time is gone.
    alarm.arm(5 * kMillisecond);
    alarm.arm(10'000 * kMillisecond);
    EXPECT_EQ(alarm.wait(uptimeNanos() + 40 * kMillisecond), WakeAlarm::Woken::timedOut);
}

TEST(WakeAlarmTest, StopWakesAWaitFromAnotherThreadUntilResumed) {
    WakeAlarm alarm;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        alarm.stop();
    });
    EXPECT_EQ(alarm.wait(std::nullopt), WakeAlarm::Woken::stopped);
    stopper.join();
    // Stopped stays stopped, ahead of a ring.
    alarm.arm(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(alarm.wait(std::nullopt), WakeAlarm::Woken::stopped);
    alarm.resume();
    EXPECT_EQ(alarm.wait(std::nullopt), WakeAlarm::Woken::rang);
}

}  // namespace
}  // namespace wakeAlarmTest
}  // namespace vantry
