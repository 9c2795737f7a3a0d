#include "overview/OverviewTestCalendar.h"
#include "overview/RestartMonth.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantry {
namespace restartMonthMemoTest {

using namespace std::chrono;

// A first ask at 15:00 on 18 December in Berlin, then one more: the month
// is read again only for another boot, day, zone or calendar.
TEST(RestartMonthMemoTest, TheMonthIsReadOncePerBootAndDay) {
    const auto berlin = test::calendarIn("Europe/Berlin");
    const Date first = test::local(*berlin, 2026, 12, 18, 15);
    const Date boot = first - hours(24 * 3);
    struct Case {
        std::string name;
        std::optional<Date> bootTime;
        Date now;
        const char* zone;
        int reads;
    };
    const std::vector<Case> cases{
        {"the same moment", boot, first, "Europe/Berlin", 1},
        {"later the same day", boot, test::local(*berlin, 2026, 12, 18, 23, 59), "Europe/Berlin", 1},
        {"past midnight", boot, test::local(*berlin, 2026, 12, 19, 0, 0), "Europe/Berlin", 2},
        {"earlier, the day before", boot, test::local(*berlin, 2026, 12, 17, 23, 59), "Europe/Berlin", 2},
        {"another boot", first - hours(1), first, "Europe/Berlin", 2},
        {"no boot time", std::nullopt, first, "Europe/Berlin", 2},
        // 15:00 in Berlin is already the next day in Tokyo.
        {"another zone", boot, first, "Asia/Tokyo", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reads = 0;
        RestartMonthMemo memo([&reads](std::optional<Date> bootTime, Date now, const icu::Calendar& calendar) {
            ++reads;
            return restartMonth(bootTime, now, calendar);
        });
        EXPECT_EQ(memo(boot, first, *berlin), restartMonth(boot, first, *berlin));
        const auto calendar = test::calendarIn(c.zone);
        EXPECT_EQ(memo(c.bootTime, c.now, *calendar), restartMonth(c.bootTime, c.now, *calendar));
        EXPECT_EQ(reads, c.reads);
    }
}

// Asked every two seconds through a day and past its end: one read per day.
TEST(RestartMonthMemoTest, ABoardDrawnAllDayReadsTheMonthOncePerDay) {
    const auto berlin = test::calendarIn("Europe/Berlin");
    const Date start = test::local(*berlin, 2026, 12, 18, 0, 0);
    const Date boot = start - hours(24 * 40);
    int reads = 0;
    RestartMonthMemo memo([&reads](std::optional<Date> bootTime, Date now, const icu::Calendar& calendar) {
        ++reads;
        return restartMonth(bootTime, now, calendar);
    });
    std::optional<RestartMonth> last;
    for (Date now = start; now < start + hours(36); now += seconds(2)) last = memo(boot, now, *berlin);
    EXPECT_EQ(reads, 2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->days, 41);
}

}  // namespace restartMonthMemoTest
}  // namespace vantry
