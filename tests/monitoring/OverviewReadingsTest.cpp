/*
 * Pins down when an awake reading is due: at once if none exists, not at 299 seconds, again from
 * exactly 300, and not at that age when the flag is true.
 */
#include "monitoring/OverviewReadings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace overviewReadingsTest {
namespace {

using namespace std::chrono_literals;

TEST(OverviewReadingsTest, AwakeHistoryAtMostEveryFiveMinutes) {
    Date now = std::chrono::system_clock::now();
    EXPECT_TRUE(awakeReadingDue(std::nullopt, now, false));
    EXPECT_FALSE(awakeReadingDue(now - 299s, now, false));
    EXPECT_TRUE(awakeReadingDue(now - 300s, now, false));
    EXPECT_FALSE(awakeReadingDue(now - 300s, now, true));
}

}  // namespace
}  // namespace overviewReadingsTest
}  // namespace vantry
