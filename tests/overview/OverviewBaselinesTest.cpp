/*
 * Exercises a store that keeps, for each reading name, a row of dated concern values in a
 * preference domain. Most checks go through record, which works new values into the stored table
 * by the calendar it is given, writes the table back and returns it; load and the raw stored text
 * then show what was persisted. Times and zones are passed in, so results don't depend on the day
 * or machine the tests run on. The domain and the recent log lines can carry over between tests,
 * so the fixture empties both first.
 */
#include "model/InternetDateTime.h"
#include "monitoring/OverviewBaselines.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unicode/timezone.h>

#include <thread>

namespace vantry {
namespace overviewBaselinesTest {
namespace {

using namespace std::chrono;
using Table = OverviewBaselines::Table;

// createInstance takes ownership of the zone, so nothing here deletes it. ICU answers an unknown
// zone name with a GMT zone, not an error, so a misspelt name would still pass the status check.
std::unique_ptr<icu::Calendar> calendarIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale::getUS(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// A wall-clock time in the calendar's zone.
Date local(const icu::Calendar& calendar, int y, int m, int d, int hour, int minute) {
    // Fields are set on a clone, since the caller's calendar is const and is used again for
    // recording.
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    // Setting the fields below leaves the milliseconds alone; without clear they would carry over
    // from the calendar's own time, and equal wall-clock times could compare unequal.
    work->clear();
    // ICU counts months from 0, so June, passed as 6, is set as 5.
    work->set(y, m - 1, d, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = work->getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    // UDate is a double of milliseconds since 1970; the cast drops anything finer than Date's own
    // tick.
    return Date(duration_cast<Date::duration>(duration<double, std::milli>(millis)));
}

class OverviewBaselinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults->removeAll();
        Log::clearRecent();
    }
    std::shared_ptr<PreferenceDomain> defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.baselines");
    std::unique_ptr<icu::Calendar> berlin = calendarIn("Europe/Berlin");

    // Reads the raw text under the main key without going through load, so a test can compare the
    // exact bytes. A missing key and a value that isn't data both give an empty string.
    std::string stored() const {
        auto value = defaults->object(OverviewBaselines::kKey);
        if (!value || !value->asData()) return {};
        return std::string(value->asData()->begin(), value->asData()->end());
    }
    void store(const std::string& text, const char* key = OverviewBaselines::kKey) {
        defaults->set(key, PropertyValue::Data(text.begin(), text.end()));
    }
};

TEST_F(OverviewBaselinesTest, OneValueAReadingADay) {
    EXPECT_TRUE(OverviewBaselines::load(*defaults).empty());
    const Date morning = local(*berlin, 2025, 6, 2, 9, 0);
    auto table = OverviewBaselines::record({{"storage", 0.4}, {"speed", 0.15}, {"battery", 0.2}}, morning, *defaults,
                                           *berlin);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table["storage"], (std::vector<BaselineDay>{{morning, 0.4}}));
    EXPECT_EQ(test::logLinesContaining("overview baselines: 3 rows recorded, 3 held"), 1);
    EXPECT_EQ(OverviewBaselines::load(*defaults), table);

    // Twenty minutes later nothing is written or logged.
    const std::string before = stored();
    Log::clearRecent();
    table = OverviewBaselines::record({{"storage", 0.9}}, morning + minutes(20), *defaults, *berlin);
    // The offered 0.9 is dropped because the day's value is only twenty minutes old; the table
    // returned is the one already held.
    EXPECT_EQ(table["storage"][0].concern, 0.4);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(test::logLinesContaining("overview baselines:"), 0);

    // Two hours later the day's value is replaced.
    table = OverviewBaselines::record({{"storage", 0.5}}, morning + hours(2), *defaults, *berlin);
    // Time and value move together: 9:00 with 0.4 becomes 11:00 with 0.5, and the day still has a
    // single entry.
    EXPECT_EQ(table["storage"], (std::vector<BaselineDay>{{morning + hours(2), 0.5}}));

    // Clamped into 0…1, a later day appended.
    table = OverviewBaselines::record({{"storage", 1.3}, {"speed", -0.2}}, morning + hours(24), *defaults, *berlin);
    EXPECT_EQ(table["storage"].back().concern, 1.0);
    EXPECT_EQ(table["speed"].back().concern, 0.0);
    EXPECT_EQ(table["storage"].size(), 2u);

    // The clock set back within the same day: skipped; by a whole day: the
    // row stays as it was.
    auto same = OverviewBaselines::record({{"battery", 0.9}}, morning - minutes(30), *defaults, *berlin);
    EXPECT_EQ(same["battery"], (std::vector<BaselineDay>{{morning, 0.2}}));
    // 31 May lies before both of storage's entries, 2 and 3 June. Nothing is inserted in front of
    // them, so the row keeps its order.
    auto earlier = OverviewBaselines::record({{"storage", 0.7}}, morning - hours(48), *defaults, *berlin);
    EXPECT_EQ(earlier["storage"].size(), 2u);
    EXPECT_EQ(earlier["storage"].front().concern, 0.5);
}

TEST_F(OverviewBaselinesTest, DaysTurnAtLocalMidnightAcrossDaylightSavingAndMonthEnds) {
    for (const char* zone : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        // Rows left by the previous zone would add to the counts expected below.
        defaults->removeAll();
        auto calendar = calendarIn(zone);
        struct Step {
            Date at;
            std::size_t days;  // in the row afterwards
        };
        const std::vector<Step> steps{
            {local(*calendar, 2025, 1, 31, 23, 55), 1},
            {local(*calendar, 2025, 2, 1, 0, 5), 2},     // ten minutes later, a new month
            {local(*calendar, 2025, 2, 28, 23, 59), 3},
            {local(*calendar, 2025, 3, 1, 0, 1), 4},
            {local(*calendar, 2025, 3, 29, 23, 30), 5},  // the night Europe moves its clocks on
            {local(*calendar, 2025, 3, 30, 3, 30), 6},
            {local(*calendar, 2025, 4, 5, 23, 40), 7},   // the night Lord Howe moves its clocks back
            {local(*calendar, 2025, 4, 6, 0, 20), 8},
            {local(*calendar, 2025, 4, 6, 23, 50), 8},   // the same day, more than an hour on: replaced
        };
        Table table;
        // Only the local date decides whether an entry is added: 23:55 and 0:05 make two days
        // though ten minutes apart. In Lord Howe the last two steps are a full 24 hours apart,
        // 23.5 on the clock plus the repeated half hour, yet they share a date; counting elapsed
        // hours would give a ninth day.
        for (const auto& step : steps) {
            table = OverviewBaselines::record({{"speed", 0.35}}, step.at, *defaults, *calendar);
            EXPECT_EQ(table["speed"].size(), step.days);
        }
        // Four weeks of calendar days back from the last, whatever the clocks did.
        auto recent = Usual::recentDays(table["speed"], steps.back().at, *calendar);
        // The 28 dates ending on 6 April take in 29 and 30 March and 5 and 6 April; 1 March and
        // everything before it fall out.
        EXPECT_EQ(recent.size(), 4u);  // from 10 March on
    }
}

TEST_F(OverviewBaselinesTest, NinetyDaysAndTheStoredForm) {
    const Date first = local(*berlin, 2025, 1, 1, 12, 0);
    Table table;
    // Steps of 24 hours from noon land at 13:00 once summer time starts on 30 March, still one to
    // a date. The 91st entry pushes out 1 January, so the row begins on 2 January.
    for (int day = 0; day < 91; ++day)
        table = OverviewBaselines::record({{"storage", 0.1}}, first + hours(24 * day), *defaults, *berlin);
    ASSERT_EQ(table["storage"].size(), 90u);
    EXPECT_EQ(table["storage"].front().at, first + hours(24));

    // A stored row of 120 days, out of order, with an id of its own: loaded
    // whole and sorted, trimmed to the newest 90 at the next save.
    nlohmann::json json;
    for (int day = 119; day >= 0; --day)
        json["storage"].push_back({{"concern", 0.3}, {"at", formatInternetDateTime(first + hours(24 * day))}});
    json["elsewhere"].push_back({{"at", "2025-01-01T00:00:00Z"}, {"concern", 0.5}});
    // A row without entries doesn't survive loading and saving, as the last check on this JSON
    // shows.
    json["nothing"] = nlohmann::json::array();
    store(json.dump());
    auto loaded = OverviewBaselines::load(*defaults);
    ASSERT_EQ(loaded["storage"].size(), 120u);
    EXPECT_TRUE(std::is_sorted(loaded["storage"].begin(), loaded["storage"].end(),
                               [](const BaselineDay& a, const BaselineDay& b) { return a.at < b.at; }));
    OverviewBaselines::save(loaded, *defaults);
    auto saved = nlohmann::json::parse(stored());
    EXPECT_EQ(saved["storage"].size(), 90u);
    // Keeping 90 of the days 0 to 119 drops 0 to 29, so day 30 comes first.
    EXPECT_EQ(saved["storage"][0]["at"], formatInternetDateTime(first + hours(24 * 30)));
    EXPECT_EQ(saved["elsewhere"][0]["concern"], 0.5);
    EXPECT_FALSE(saved.contains("nothing"));
    // Whole seconds in UTC.
    OverviewBaselines::record({{"speed", 0.15}}, first + hours(24 * 200) + milliseconds(750), *defaults, *berlin);
    EXPECT_EQ(nlohmann::json::parse(stored())["speed"][0]["at"], "2025-07-20T11:00:00Z");
}

TEST_F(OverviewBaselinesTest, UndecodableBytesAreKeptAsideOnce) {
    // In turn: no JSON at all, a list at the top level, an unreadable date, an entry without its
    // concern, and a row that is an object instead of a list. One bad entry makes the whole table
    // load as empty.
    const std::vector<std::string> garbled{
        "not json",
        R"(["a list"])",
        R"({"storage": [{"at": "yesterday", "concern": 0.2}]})",
        R"({"storage": [{"at": "2025-01-01T00:00:00Z"}]})",
        R"({"storage": {"at": "2025-01-01T00:00:00Z", "concern": 0.2}})",
    };
    for (const auto& text : garbled) {
        SCOPED_TRACE(text);
        defaults->removeAll();
        Log::clearRecent();
        store(text);
        EXPECT_TRUE(OverviewBaselines::load(*defaults).empty());
        EXPECT_EQ(test::logLinesContaining("overview baselines failed to decode"), 1);
        EXPECT_EQ(test::logLinesContaining("overview baselines preserved under vantry.overview.baselines.backup"), 1);
        auto backup = defaults->object(OverviewBaselines::kBackupKey);
        ASSERT_TRUE(backup && backup->asData());
        EXPECT_EQ(std::string(backup->asData()->begin(), backup->asData()->end()), text);
    }
    // A backup already there is never overwritten, and the main key stays.
    Log::clearRecent();
    // The last pass of the loop left its text under the backup key, so this second failure finds
    // the place taken.
    store("second garble");
    EXPECT_TRUE(OverviewBaselines::load(*defaults).empty());
    EXPECT_EQ(test::logLinesContaining("preserved under"), 0);
    auto backup = defaults->object(OverviewBaselines::kBackupKey);
    EXPECT_EQ(std::string(backup->asData()->begin(), backup->asData()->end()), garbled.back());
    EXPECT_EQ(stored(), "second garble");
    // The next recording starts learning again and replaces the main key.
    auto table = OverviewBaselines::record({{"speed", 0.15}}, local(*berlin, 2025, 1, 1, 9, 0), *defaults, *berlin);
    // The main key decodes again, holding just the new speed entry.
    EXPECT_EQ(OverviewBaselines::load(*defaults), table);
}

TEST_F(OverviewBaselinesTest, RecordingsRunOneAtATimeSoNoneIsLost) {
    const Date now = local(*berlin, 2025, 5, 5, 10, 0);
    for (int round = 0; round < 8; ++round) {
        defaults->removeAll();
        std::vector<std::thread> threads;
        // Each thread records a row name of its own. If two recordings read the same stored table
        // and both wrote it back, one name would be missing and the count would fall below eight.
        for (int reader = 0; reader < 8; ++reader) {
            // The reader number is captured by value because the loop goes on changing it; the
            // rest can be references, as the threads are joined before any of it goes away.
            threads.emplace_back([&, reader] {
                OverviewBaselines::record({{"reading" + std::to_string(reader), 0.5}}, now, *defaults, *berlin);
            });
        }
        for (auto& thread : threads) thread.join();
        ASSERT_EQ(OverviewBaselines::load(*defaults).size(), 8u) << "round " << round;
    }
}

TEST_F(OverviewBaselinesTest, TodaysConcerns) {
    VitalsSnapshot vitals;
    Snapshot memory;
    // Without disk, battery or memory figures no reading is reported, not even as zero.
    EXPECT_TRUE(OverviewBaselines::todaysConcerns(vitals, memory).empty());
    vitals.diskTotalGB = 500;
    vitals.diskFreeGB = 125;
    vitals.battery = BatteryInfo{};
    vitals.battery->percent = 80;
    memory.totalGB = 16;
    struct Case {
        MemoryPressureLevel pressure;
        double swap;
        double speed;
    };
    // Pressure sets the speed concern, and swap lifts it only where pressure alone doesn't already
    // say more: 1.5 GB with unknown pressure gives 0.35, while 3 GB under warn leaves 0.65 as it
    // is.
    for (const auto& c : std::vector<Case>{{MemoryPressureLevel::normal, 0, 0.15},
                                           {MemoryPressureLevel::unknown, 1.5, 0.35},
                                           {MemoryPressureLevel::warn, 0, 0.65},
                                           {MemoryPressureLevel::warn, 3, 0.65},
                                           {MemoryPressureLevel::critical, 0, 0.9}}) {
        memory.pressureLevel = c.pressure;
        memory.swapUsedGB = c.swap;
        auto concerns = OverviewBaselines::todaysConcerns(vitals, memory);
        EXPECT_DOUBLE_EQ(concerns["speed"], c.speed);
        // The used share of the disk, 1 - 125/500. Battery is likewise the missing charge, 1 -
        // 0.8, with a tolerance for floating-point error.
        EXPECT_DOUBLE_EQ(concerns["storage"], 0.75);
        EXPECT_NEAR(concerns["battery"], 0.2, 1e-12);
    }
    vitals.battery.reset();
    vitals.diskTotalGB = 0;
    // A zero disk total counts as no reading, so only speed, which comes from memory, is left.
    EXPECT_EQ(OverviewBaselines::todaysConcerns(vitals, memory).size(), 1u);
}

}  // namespace
}  // namespace overviewBaselinesTest
}  // namespace vantry
