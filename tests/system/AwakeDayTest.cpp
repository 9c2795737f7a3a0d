/*
 * Feeds hand-made power log readings to AwakeDay and checks the hourly figures that come back:
 * whether an hour is known, what share of it was awake and which apps held it. A reading goes in
 * with a moment that counts as now, the fixture's UTC calendar and a map from holder names to app
 * paths. The steps beneath, such as merging holds into stretches, and the verdict on the night get
 * inputs of their own.
 */
#include "system/AwakeDay.h"
#include "system/PowerLog.h"

#include "support/FakeCommandRunner.h"

#include "LogLines.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <memory>

namespace vantry {
namespace awakeDayTest {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using Kind = SleepEvent::Kind;

class AwakeDayTest : public ::testing::Test {
protected:
    AwakeDayTest() {
        UErrorCode status = U_ZERO_ERROR;
        // UTC, to match today(): in a local zone the hours would be cut at other moments than the
        // tests name. The calendar takes ownership of the time zone.
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), icu::Locale::getUS(), status));
    }
    // 2026-06-10 in UTC, at a time of day.
    static Date today(int hour, int minute = 0) {
        using namespace std::chrono;
        return Date(sys_days{year{2026} / June / 10}) + hours(hour) + minutes(minute);
    }
    std::unique_ptr<icu::Calendar> calendar;
};

TEST_F(AwakeDayTest, HoursAreKnownFromTheLogStartUntilNow) {
    PowerLogReading reading;
    reading.oldest = today(0) - hours(14);
    auto result = AwakeDay::hours(reading, today(9, 30), *calendar, {});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 24u);
    for (const auto& hour : *result) {
        // At 9:30 hour 9 has run for 30 minutes and still counts as 1.0 below: the share is of the
        // time gone by, not of 60 minutes.
        EXPECT_EQ(hour.known, hour.hour <= 9) << hour.hour;
        // No sleep or wake at all: every known hour is fully awake.
        EXPECT_DOUBLE_EQ(hour.awake, hour.hour <= 9 ? 1.0 : 0.0) << hour.hour;
    }
    EXPECT_EQ(AwakeDay::hours(PowerLogReading::empty(), today(9), *calendar, {}), std::nullopt);
}

TEST_F(AwakeDayTest, HoursBeforeTheLogBeginsAreUnknown) {
    PowerLogReading reading;
    reading.oldest = today(7, 10);
    auto result = *AwakeDay::hours(reading, today(12), *calendar, {});
    // The log covers 50 minutes of hour 7, from 7:10. That is not enough: an hour the log starts
    // within stays unknown.
    for (int hour = 0; hour <= 7; ++hour) EXPECT_FALSE(result[hour].known) << hour;
    for (int hour = 8; hour < 12; ++hour) EXPECT_TRUE(result[hour].known) << hour;
}

TEST_F(AwakeDayTest, SleepAndWakeEventsShareTheHour) {
    PowerLogReading reading;
    reading.oldest = today(0) - hours(3);
    // Out of order in the log: sorted before use.
    reading.events = {{today(2, 45), Kind::slept}, {today(1, 30), Kind::slept}, {today(2, 15), Kind::woke}};
    // Falls inside the sleep that began at 1:30 and adds nothing: hour 1 stays at 30 of 60
    // minutes.
    reading.darkWakes = {today(1, 40)};
    auto result = *AwakeDay::hours(reading, today(4), *calendar, {});
    EXPECT_DOUBLE_EQ(result[1].awake, 0.5);
    EXPECT_DOUBLE_EQ(result[2].awake, 0.5);
    EXPECT_DOUBLE_EQ(result[3].awake, 0.0);
}

TEST_F(AwakeDayTest, AnAsleepHourHasNoHoldersEvenWithAssertions) {
    PowerLogReading reading;
    reading.oldest = today(0) - hours(3);
    // 23:00 the day before: the state at midnight comes from an event outside the day.
    reading.events = {{today(0) - hours(1), Kind::slept}};
    reading.holds = {{"backupd", today(3), today(4)}};
    auto result = *AwakeDay::hours(reading, today(5), *calendar, {{"backupd", "/Applications/Backup.app"}});
    EXPECT_DOUBLE_EQ(result[3].awake, 0.0);
    EXPECT_TRUE(result[3].holders.empty());
}

TEST_F(AwakeDayTest, HoldersShareTheAwakeHour) {
    PowerLogReading reading;
    reading.oldest = today(0) - hours(3);
    reading.holds = {{"Music", today(1), today(2)}, {"Mail", today(1), today(2)}};
    std::map<std::string, std::string> paths{{"Music", "/Applications/Music.app"}, {"Mail", "/Applications/Mail.app"}};
    auto result = *AwakeDay::hours(reading, today(3), *calendar, paths);
    ASSERT_EQ(result[1].holders.size(), 2u);
    // Both held the whole hour, so 1.0 out of a total of 2.0 gives 0.5. On this tie the order is
    // that of the holds, not of the names.
    EXPECT_EQ(result[1].holders[0], (AwakeHour::Share{"/Applications/Music.app", "Music", 0.5}));
    EXPECT_EQ(result[1].holders[1], (AwakeHour::Share{"/Applications/Mail.app", "Mail", 0.5}));
    EXPECT_TRUE(result[2].holders.empty());
}

TEST_F(AwakeDayTest, OnlyTheFourLargestHoldersWithAPathAreListed) {
    PowerLogReading reading;
    reading.oldest = today(0) - hours(3);
    std::map<std::string, std::string> paths;
    for (int index = 0; index < 5; ++index) {
        auto name = "app" + std::to_string(index);
        reading.holds.push_back({name, today(1), today(1) + minutes(10 + 10 * index)});
        paths[name] = "/Applications/" + name + ".app";
    }
    reading.holds.push_back({"caffeinate", today(1), today(2)});  // no path: counted, never listed
    auto hour = (*AwakeDay::hours(reading, today(3), *calendar, paths))[1];
    ASSERT_EQ(hour.holders.size(), 4u);
    EXPECT_EQ(hour.holders[0].name, "app4");
    EXPECT_EQ(hour.holders[3].name, "app1");
    // Shares 50/60, 40/60, 30/60, 20/60 (+10/60 unlisted) and 60/60 unlisted: total 3.5.
    EXPECT_NEAR(hour.holders[0].fraction, (50.0 / 60.0) / 3.5, 1e-12);
    double listed = 0;
    for (const auto& share : hour.holders) listed += share.fraction;
    // 140 of 210 held minutes are listed, about 0.67 against 1.0 awake: the unlisted part is not
    // spread over the listed apps.
    EXPECT_LT(listed, hour.awake);
}

TEST_F(AwakeDayTest, StretchesMergeAndHoldersGroupByApp) {
    std::vector<AssertionHold> holds = {
        {"a", today(3), today(4)},  {"a", today(1), today(2)}, {"a", today(2), today(2, 30)},
        {"a", today(5), today(5)},  // empty: dropped
        {"a", today(3, 30), today(3, 45)},
    };
    // 1:00 to 2:00 and 2:00 to 2:30 touch and become one; 3:30 to 3:45 lies within 3:00 to 4:00
    // and is absorbed.
    EXPECT_EQ(AwakeDay::stretches(holds),
              (std::vector<AwakeDay::Stretch>{{today(1), today(2, 30)}, {today(3), today(4)}}));

    auto holders = AwakeDay::holders(
        {{"WebContent", today(1), today(2)}, {"helperd", today(1), today(2)}, {"Browser", today(3), today(4)}},
        {{"WebContent", "/Applications/Browser.app"}, {"Browser", "/Applications/Browser.app"}});
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].path, "/Applications/Browser.app");
    // Two names with one path form one group, named after the hold that came first. A name without
    // a path keeps its own group.
    EXPECT_EQ(holders[0].name, "WebContent");
    EXPECT_EQ(holders[0].stretches.size(), 2u);
    EXPECT_EQ(holders[1].path, std::nullopt);
    EXPECT_EQ(holders[1].name, "helperd");

    auto merged = AwakeDay::stretches(holds);
    // The window cuts both stretches: 2:00 to 2:30 and 3:00 to 3:30 remain.
    EXPECT_DOUBLE_EQ(AwakeDay::heldSeconds(merged, today(2), today(3, 30)), 30 * 60 + 30 * 60);
    EXPECT_DOUBLE_EQ(AwakeDay::heldSeconds(merged, today(4), today(5)), 0);
    EXPECT_DOUBLE_EQ(AwakeDay::heldSeconds({}, today(4), today(5)), 0);
}

TEST_F(AwakeDayTest, AwakeAllNight) {
    // Takes the shares of hours 0 to 5, so awake needs six values. Later hours are 0.0, and a true
    // verdict shows that they do not count.
    auto night = [](std::vector<double> awake, int unknownHour = -1) {
        std::vector<AwakeHour> hours;
        for (int hour = 0; hour < 24; ++hour) {
            double value = hour < 6 ? awake[hour] : 0.0;
            hours.push_back({hour, value, {}, hour != unknownHour});
        }
        return AwakeDay::awakeAllNight(hours);
    };
    // Exactly 0.9 still passes; 0.89 in a single hour below does not.
    EXPECT_TRUE(night({1.0, 0.95, 0.9, 1.0, 1.0, 0.92}));
    EXPECT_FALSE(night({1.0, 0.95, 0.89, 1.0, 1.0, 0.92}));
    EXPECT_FALSE(night({1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 3));
}

}  // namespace
}  // namespace awakeDayTest
}  // namespace vantry
