#include "disk/SystemDataBreakdown.h"

#include <gtest/gtest.h>

namespace vantry {
namespace systemDataBreakdownTest {
namespace {

using S = SystemDataItem;

TEST(SystemDataBreakdownTest, LinesAreTalliedLargestFirstAndCachesSplitByQuiet) {
    SystemDataBreakdown::Tallies tallies;
    SystemDataBreakdown::record(tallies, S::quietCaches, 10, 1, true);
    SystemDataBreakdown::record(tallies, S::quietCaches, 20, 1, false);  // not quiet: a live cache
    SystemDataBreakdown::record(tallies, S::logs, 300, 4, false);
    SystemDataBreakdown::record(tallies, S::logs, 5, 1, true);  // only caches split
    SystemDataBreakdown::record(tallies, S::swap, 0, 3, false);  // no bytes, no line
    auto breakdown = SystemDataBreakdown::make(2, tallies);
    EXPECT_EQ(breakdown.entries, (std::vector<SystemDataEntry>{{S::logs, 305, 5}, {S::liveCaches, 20, 1},
                                                               {S::quietCaches, 10, 1}}));
    EXPECT_EQ(breakdown.localSnapshotCount, 2);
}

TEST(SystemDataBreakdownTest, AnEmptyScanStillCountsItsSnapshots) {
    auto breakdown = SystemDataBreakdown::make(4, {});
    EXPECT_TRUE(breakdown.entries.empty());
    EXPECT_EQ(breakdown.localSnapshotCount, 4);
    EXPECT_EQ(breakdown.reclaimableBytes(), 0);
}

TEST(SystemDataBreakdownTest, OnlyQuietCachesAndMailBodiesCanBeCleared) {
    constexpr std::int64_t GiB = 1'073'741'824;
    SystemDataBreakdown onlySystem{{{S::logs, 3 * GiB, 9}, {S::swap, GiB, 1}}, 0};
    EXPECT_EQ(onlySystem.reclaimableBytes(), 0);
    SystemDataBreakdown caches{{{S::quietCaches, 5 * GiB, 3}, {S::liveCaches, GiB, 2}, {S::mailBodies, 7, 1}}, 0};
    EXPECT_EQ(caches.reclaimableBytes(), 5 * GiB + 7);
    EXPECT_NE(std::hash<SystemDataBreakdown>{}(onlySystem), std::hash<SystemDataBreakdown>{}(caches));
}

}  // namespace
}  // namespace systemDataBreakdownTest
}  // namespace vantry
