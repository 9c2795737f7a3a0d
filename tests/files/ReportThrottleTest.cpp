#include "files/ReportThrottle.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vantry {
namespace reportThrottleTest {
namespace {

// Which of the items, arriving at the given uptimes, were allowed to report.
std::vector<int> reportsAt(ReportThrottle throttle, const std::vector<double>& uptimes) {
    std::vector<int> reported;
    for (std::size_t item = 0; item < uptimes.size(); ++item) {
        if (throttle.allows(uptimes[item])) reported.push_back(static_cast<int>(item) + 1);
    }
    return reported;
}

TEST(ReportThrottle, ReportsAtTheFirstItemThenByCountOrByGap) {
    struct Case {
        const char* name;
        ReportThrottle throttle;
        std::vector<double> uptimes;
        std::vector<int> reported;
    };
    const std::vector<Case> cases = {
        {"items faster than the gap report every third", {3, 10, 0, std::nullopt},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 4, 7, 10}},
        {"a gap reached restarts the count", {3, 10, 0, std::nullopt}, {0, 10, 11, 12, 13, 30}, {1, 2, 5, 6}},
        {"only time counts when the count is out of reach", {std::numeric_limits<std::int64_t>::max(), 1, 0, std::nullopt},
         {5, 5.5, 6, 6.5}, {1, 3}},
        {"a gap of zero reports every item", {1'000, 0, 0, std::nullopt}, {7, 7, 7}, {1, 2, 3}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(reportsAt(test.throttle, test.uptimes), test.reported) << test.name;
    }
    ReportThrottle timeOnly{std::numeric_limits<std::int64_t>::max(), 2, 0, std::nullopt};
    EXPECT_TRUE(timeOnly.allows(100));
    EXPECT_EQ(timeOnly.lastReportAt, 100);
    EXPECT_FALSE(timeOnly.allows(101.5));
    EXPECT_EQ(timeOnly.itemsSinceReport, 1) << "an item held back is still counted";
    EXPECT_EQ(timeOnly.lastReportAt, 100) << "and leaves the last report where it was";
}

}  // namespace
}  // namespace reportThrottleTest
}  // namespace vantry
