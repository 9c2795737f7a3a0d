/*
 * Turns a session's idle flag and its idle-since stamp, in microseconds since the epoch, into idle
 * seconds against a fixed now, and checks that an unusable stamp gives 0.
 */
#include "platform/qt/UserIdleTime.h"

#include <gtest/gtest.h>

namespace vantry {
namespace userIdleTimeTest {
namespace {

using namespace std::chrono_literals;

TEST(UserIdleTimeTest, IdleSecondsFromTheSessionHints) {
    auto now = std::chrono::system_clock::time_point(1'700'000'000s);
    auto micros = [](std::chrono::system_clock::time_point t) {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count());
    };
    // The stamp is 500 seconds old, so the 0 comes from the flag alone.
    EXPECT_EQ(idleSecondsFrom(false, micros(now - 500s), now), 0);  // active session
    EXPECT_DOUBLE_EQ(idleSecondsFrom(true, micros(now - 121s), now), 121);
    EXPECT_EQ(idleSecondsFrom(true, 0, now), 0);                    // idle since unknown
    EXPECT_EQ(idleSecondsFrom(true, micros(now + 5s), now), 0);     // clock stepped back
}

}  // namespace
}  // namespace userIdleTimeTest
}  // namespace vantry
