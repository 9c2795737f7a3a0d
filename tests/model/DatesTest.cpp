#include "base/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace datesTest {
namespace {

TEST(Dates, ReferenceSecondsRoundTripAndClampAtTheDistantDates) {
    using namespace std::chrono;
    const Date start = sys_days{year{2001} / January / 1};
    EXPECT_EQ(dateFromReferenceSeconds(0), start);
    EXPECT_EQ(dateFromReferenceSeconds(86'400.5), start + days{1} + milliseconds{500});
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(start + seconds{90}), 90.0);

    // Stored values from elsewhere may lie outside what the clock holds.
    EXPECT_EQ(dateFromReferenceSeconds(-63'114'076'800.0), distantPast());  // year 1
    EXPECT_EQ(dateFromReferenceSeconds(1e300), distantFuture());
    EXPECT_EQ(dateFromReferenceSeconds(std::numeric_limits<double>::quiet_NaN()), distantPast());
    EXPECT_LT(distantPast(), start);
    EXPECT_GT(distantFuture(), system_clock::now());
}

}  // namespace
}  // namespace datesTest
}  // namespace vantry
