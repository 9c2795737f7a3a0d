#include "monitoring/RestartReceipt.h"
#include "overview/RestartMonth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/timezone.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace restartReadingsTest {
namespace {

using namespace std::chrono;
using enum MonthDay;

std::unique_ptr<icu::Calendar> calendarIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale::getUS(), status));
}

Date local(const icu::Calendar& calendar, int y, int m, int d, int hour, int minute) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    work->clear();
    work->set(y, m - 1, d, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    return Date(duration_cast<Date::duration>(duration<double, std::milli>(work->getTime(status))));
}

std::vector<MonthDay> withToday(std::vector<MonthDay> cells) {
    cells.push_back(today);
    return cells;
}

class RestartReadingsTest : public ::testing::Test {
protected:
    void SetUp() override { defaults->removeAll(); }
    std::shared_ptr<PreferenceDomain> defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.restart");
    void store(const std::string& text) {
        defaults->set(RestartReadings::kKey, PropertyValue::Data(text.begin(), text.end()));
    }
};

TEST_F(RestartReadingsTest, SavedOnceTakenOnce) {
    const Date boot = Date(seconds(978'307'200 + 700'000'000)) + milliseconds(500);
    RestartReadings first{2.5, 1.0, MemoryPressureLevel::warn, boot, boot + hours(30)};
    RestartReadings second{3.5, 0.5, MemoryPressureLevel::critical, boot, boot + hours(31)};
    RestartReadings::save(first, *defaults);
    RestartReadings::save(second, *defaults);
    // Exactly the five keys; the dates as seconds since 2001 with their fraction.
    const auto stored = defaults->object(RestartReadings::kKey);
    ASSERT_TRUE(stored && stored->asData());
    auto json = nlohmann::json::parse(stored->asData()->begin(), stored->asData()->end());
    EXPECT_EQ(json.size(), 5u);
    EXPECT_EQ(json["pressure"], "critical");
    EXPECT_DOUBLE_EQ(json["bootTime"].get<double>(), 700'000'000.5);
    EXPECT_EQ(RestartReadings::takeSaved(*defaults), second);
    EXPECT_EQ(RestartReadings::takeSaved(*defaults), std::nullopt);

    // A reading JSON cannot hold is not written: the earlier record stays.
    RestartReadings::save(first, *defaults);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        RestartReadings broken = second;
        broken.swapGB = bad;
        RestartReadings::save(broken, *defaults);
    }
    EXPECT_EQ(RestartReadings::takeSaved(*defaults), first);

    for (const std::string& text : {std::string("not json"),
                                   std::string(R"({"freeGB":1,"swapGB":0,"pressure":"normal","bootTime":1})"),
                                   std::string(R"({"freeGB":1,"swapGB":0,"pressure":"high","bootTime":1,"takenAt":2})")}) {
        SCOPED_TRACE(text);
        store(text);
        EXPECT_EQ(RestartReadings::takeSaved(*defaults), std::nullopt);
        EXPECT_FALSE(defaults->hasObject(RestartReadings::kKey));  // gone either way
    }
}

// The kernel's boot time wanders by a second: only a move of more than a
// minute is a restart.
TEST_F(RestartReadingsTest, TheReceiptNeedsTheBootTimeToMove) {
    const Date now = Date(seconds(1'741'800'000));
    Snapshot memory;
    memory.totalGB = 16;
    memory.freeGB = 9;
    RestartReadings saved{1.0, 6.0, MemoryPressureLevel::critical, now - hours(2), now - minutes(10)};
    for (auto [shift, receipt] : std::vector<std::pair<seconds, bool>>{
             {seconds(0), false}, {seconds(1), false}, {seconds(60), false}, {seconds(61), true}, {hours(2), true}}) {
        EXPECT_EQ(restartReceipt(saved, saved.bootTime + shift, now, memory, MemoryPressureLevel::normal).has_value(),
                  receipt)
            << shift.count();
    }
}

TEST_F(RestartReadingsTest, TheMonthOfTheRun) {
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        auto calendar = calendarIn(zone);
        struct Case {
            const char* name;
            Date boot;
            Date now;
            int days;
            std::vector<MonthDay> firstCells;  // the cells up to and with today
        };
        const Date the14th = local(*calendar, 2025, 4, 14, 10, 0);
        const std::vector<Case> cases{
            {"booted on the 10th", local(*calendar, 2025, 4, 10, 8, 0), the14th, 4,
             {beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, inRun,
              inRun, inRun, inRun, today}},
            {"two minutes over midnight", local(*calendar, 2025, 4, 13, 23, 59), local(*calendar, 2025, 4, 14, 0, 1), 1,
             {beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun, beforeRun,
              beforeRun, beforeRun, inRun, today}},
            {"booted today", local(*calendar, 2025, 4, 14, 6, 0), the14th, 0, withToday(std::vector<MonthDay>(13, beforeRun))},
            {"booted in the future", the14th + hours(5), the14th, 0, withToday(std::vector<MonthDay>(13, beforeRun))},
            {"booted last month", local(*calendar, 2025, 3, 20, 8, 0), the14th, 25, withToday(std::vector<MonthDay>(13, inRun))},
            {"booted on the 1st", local(*calendar, 2025, 4, 1, 0, 30), the14th, 13, withToday(std::vector<MonthDay>(13, inRun))},
            // Across the change of the clocks in both zones.
            {"across daylight saving", local(*calendar, 2025, 3, 8, 12, 0), local(*calendar, 2025, 3, 31, 12, 0), 23,
             std::vector<MonthDay>(7, beforeRun)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto month = restartMonth(c.boot, c.now, *calendar);
            ASSERT_TRUE(month);
            EXPECT_EQ(month->days, c.days);
            EXPECT_EQ(month->cells.size(), 30u + (c.now > local(*calendar, 2025, 4, 1, 0, 0) ? 0u : 1u));
            ASSERT_GE(month->cells.size(), c.firstCells.size());
            std::vector<MonthDay> first(month->cells.begin(),
                                        month->cells.begin() + static_cast<std::ptrdiff_t>(c.firstCells.size()));
            EXPECT_EQ(first, c.firstCells);
            const int todayIndex = static_cast<int>(std::find(month->cells.begin(), month->cells.end(), today) -
                                                    month->cells.begin());
            for (int day = todayIndex + 1; day < static_cast<int>(month->cells.size()); ++day)
                EXPECT_EQ(month->cells[static_cast<std::size_t>(day)], ahead);
        }
    }
    EXPECT_FALSE(restartMonth(std::nullopt, Date{}, *calendarIn("UTC")));
}

TEST_F(RestartReadingsTest, DayCells) {
    EXPECT_TRUE(monthDays(3, true, 5, 0).empty());
    EXPECT_EQ(monthDays(3, true, 5, 6), (std::vector<MonthDay>{beforeRun, beforeRun, inRun, inRun, today, ahead}));
    EXPECT_EQ(monthDays(9, false, 3, 4), (std::vector<MonthDay>{inRun, inRun, today, ahead}));
    EXPECT_EQ(monthDays(1, true, 2, 3), (std::vector<MonthDay>{inRun, today, ahead}));
    EXPECT_EQ(monthDays(2, true, 40, 3), (std::vector<MonthDay>{beforeRun, inRun, today}));  // today clamped
}

TEST_F(RestartReadingsTest, HeadlinesAndAdvice) {
    struct Case {
        int days;
        std::string headline;
        std::optional<std::string> advice;
    };
    for (const auto& c : std::vector<Case>{
             {-2, "Restarted today", std::nullopt},
             {0, "Restarted today", std::nullopt},
             {1, "Restarted yesterday", std::nullopt},
             {2, "Restarted 2 days ago", std::nullopt},
             {13, "Restarted 13 days ago", std::nullopt},
             {14, "Not restarted in 14 days", "Restarting often clears up slowness."},
             {29, "Not restarted in 29 days", "Restarting often clears up slowness."},
             {30, "Not restarted in 30 days",
              "Restarting clears up slowness, and updates waiting on a restart cannot finish until you do."},
         }) {
        EXPECT_EQ(restartHeadline(c.days), c.headline);
        EXPECT_EQ(restartAdvice(c.days), c.advice);
    }
    EXPECT_EQ(restartCaveat(), "Closes everything you have open");
}

}  // namespace
}  // namespace restartReadingsTest
}  // namespace vantry
