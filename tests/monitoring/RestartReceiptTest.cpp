/*
 * Checks when readings saved before a restart are compared with the present ones to give a
 * receipt. A receipt needs saved readings, a known boot time that differs from the saved one, a
 * recent enough reading and a real change in the numbers.
 */
#include "monitoring/RestartReceipt.h"

#include <gtest/gtest.h>

namespace vantry {
namespace restartReceiptTest {
namespace {

using namespace std::chrono_literals;

TEST(RestartReceiptTest, OnlyAfterARestartWithinHalfAnHour) {
    Date now = std::chrono::system_clock::now();
    // Saved ten minutes ago under a boot two hours old, with little free memory, much swap and
    // critical pressure, so all three lines have something to report.
    RestartReadings saved{1.0, 6.0, MemoryPressureLevel::critical, now - 2h, now - 10min};
    Snapshot memory;
    memory.totalGB = 16;
    memory.freeGB = 9.0;
    memory.swapUsedGB = 0;
    memory.pressureLevel = MemoryPressureLevel::normal;

    auto receipt = restartReceipt(saved, now - 5min, now, memory, MemoryPressureLevel::unknown);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->act, "Restarted");
    ASSERT_EQ(receipt->lines.size(), 3u);
    EXPECT_EQ(receipt->lines[0].id, "free-memory");
    EXPECT_EQ(receipt->lines[1].id, "swap");
    EXPECT_EQ(receipt->lines[2].id, "short-of-memory");

    EXPECT_FALSE(restartReceipt(saved, saved.bootTime, now, memory, MemoryPressureLevel::unknown));  // no restart
    EXPECT_FALSE(restartReceipt(saved, std::nullopt, now, memory, MemoryPressureLevel::unknown));
    EXPECT_FALSE(restartReceipt(std::nullopt, now - 5min, now, memory, MemoryPressureLevel::unknown));
    // The limit is exclusive: a reading exactly 1800 seconds old is already too old.
    saved.takenAt = now - 1800s;
    EXPECT_FALSE(restartReceipt(saved, now - 5min, now, memory, MemoryPressureLevel::unknown));

    // Nothing changed enough: no receipt at all.
    RestartReadings same{9.0, 0, MemoryPressureLevel::normal, now - 2h, now - 1min};
    EXPECT_FALSE(restartReceipt(same, now - 5min, now, memory, MemoryPressureLevel::normal));
}

}  // namespace
}  // namespace restartReceiptTest
}  // namespace vantry
