#include "system/Usual.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace vantry {
namespace usualTest {
namespace {

class UsualTest : public ::testing::Test {
protected:
    UsualTest() {
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Europe/Berlin"),
                                                     icu::Locale::getUS(), status));
        // After the spring clock change, so the window crosses it.
        now = at(2026, 4, 5, 12, 0);
    }

    // A wall-clock time in Berlin (month 1-12).
    Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const {
        std::unique_ptr<icu::Calendar> work(calendar->clone());
        work->clear();
        work->set(year, month - 1, day, hour, minute, second);
        UErrorCode status = U_ZERO_ERROR;
        UDate millis = work->getTime(status);
        return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(millis)));
    }

    std::vector<BaselineDay> daysWith(std::vector<double> concerns) const {
        std::vector<BaselineDay> days;
        for (std::size_t index = 0; index < concerns.size(); ++index)
            days.push_back({now - std::chrono::hours(24 * static_cast<int>(index)), concerns[index]});
        return days;
    }

    std::unique_ptr<icu::Calendar> calendar;
    Date now{};
};

TEST_F(UsualTest, SixDaysAreStillLearning) {
    auto days = daysWith({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Usual::quartiles(days, now, *calendar), std::nullopt);
    EXPECT_EQ(Usual::median(days, now, *calendar), std::nullopt);
    EXPECT_EQ(Usual::standing(3, days, now, *calendar), Usual::Standing::learning(6));
}

TEST_F(UsualTest, SevenDaysGiveABandAndAMedian) {
    auto days = daysWith({4, 1, 7, 2, 6, 3, 5});
    auto band = Usual::quartiles(days, now, *calendar);
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->first, 2.5);
    EXPECT_DOUBLE_EQ(band->second, 5.5);
    EXPECT_EQ(Usual::median(days, now, *calendar), 4.0);

    struct Case {
        double concern;
        Usual::Standing standing;
    } cases[] = {{2.4, Usual::Standing::better()}, {2.5, Usual::Standing::usual()}, {5.5, Usual::Standing::usual()},
                 {5.6, Usual::Standing::worse()}, {4, Usual::Standing::usual()}};
    for (const auto& c : cases) EXPECT_EQ(Usual::standing(c.concern, days, now, *calendar), c.standing) << c.concern;
}

// A pass finds the window once and judges several readings by it: each
// reading's band is what its own window would give, counted, learning or not.
TEST_F(UsualTest, OneWindowJudgesEachReadingAsItsOwnWould) {
    const Usual::Window window = Usual::window(now, *calendar);
    ASSERT_TRUE(window.bounds);
    EXPECT_EQ(window.bounds->first, at(2026, 3, 9));
    EXPECT_EQ(window.bounds->second, at(2026, 4, 6));
    std::vector<BaselineDay> stale = daysWith({9, 9, 9, 9, 9, 9, 9});
    for (auto& day : stale) day.at -= std::chrono::hours(24 * 40);
    const std::vector<std::vector<BaselineDay>> readings = {
        daysWith({4, 1, 7, 2, 6, 3, 5}), daysWith({1, 2, 3}), stale, {}, daysWith({0.2, 0.8, 0.5, 0.4, 0.6, 0.3, 0.7, 0.9}),
    };
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Usual::Band band = Usual::band(readings[i], window);
        EXPECT_EQ(band.days, static_cast<int>(Usual::recentDays(readings[i], now, *calendar).size())) << i;
        EXPECT_EQ(band.quartiles, Usual::quartiles(readings[i], now, *calendar)) << i;
        EXPECT_EQ(band.median, Usual::median(readings[i], now, *calendar)) << i;
        for (double concern : {0.0, 0.5, 2.4, 4.0, 5.6, 10.0})
            EXPECT_EQ(Usual::standing(concern, band), Usual::standing(concern, readings[i], now, *calendar)) << i;
    }
    const Usual::Band seven = Usual::band(readings[0], window);
    EXPECT_EQ(seven.quartiles, std::make_pair(2.5, 5.5));
    EXPECT_EQ(seven.median, 4.0);
    EXPECT_EQ(Usual::band(stale, window), (Usual::Band{0, std::nullopt, std::nullopt}));
    EXPECT_EQ(Usual::standing(3, Usual::band(readings[1], window)), Usual::Standing::learning(3));
}

// A window the calendar could not place keeps every entry, old ones too.
TEST_F(UsualTest, AnUnboundedWindowCountsEveryEntry) {
    std::vector<BaselineDay> days = daysWith({1, 2, 3, 4, 5, 6, 7});
    for (auto& day : days) day.at -= std::chrono::hours(24 * 400);
    const Usual::Band band = Usual::band(days, Usual::Window{});
    EXPECT_EQ(band.days, 7);
    EXPECT_EQ(band.median, 4.0);
    EXPECT_EQ(Usual::recentDays(days, Usual::Window{}), days);
}

TEST_F(UsualTest, TheWindowIsTodayAndTheTwentySevenDaysBefore) {
    std::vector<BaselineDay> days = {
        {at(2026, 3, 8, 0, 0), 1},         // 28 days before today's start: out
        {at(2026, 3, 9, 0, 0), 2},         // 27 days before: in (across the clock change)
        {at(2026, 4, 6, 0, 0), 3},         // tomorrow: out
        {at(2026, 4, 5, 23, 59, 59), 4},   // late today: in
        {at(2026, 3, 20, 8, 0), 5},
    };
    auto recent = Usual::recentDays(days, now, *calendar);
    // Kept in the given order, not sorted.
    EXPECT_EQ(recent, (std::vector<BaselineDay>{days[1], days[3], days[4]}));
}

TEST_F(UsualTest, PercentileInterpolatesBetweenNeighbours) {
    EXPECT_DOUBLE_EQ(Usual::percentile({}, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(Usual::percentile({7}, 0.9), 7.0);
    EXPECT_DOUBLE_EQ(Usual::percentile({1, 2, 3, 4}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Usual::percentile({1, 2, 3, 4}, 1.5), 4.0);
    EXPECT_DOUBLE_EQ(Usual::percentile({1, 2, 3, 4}, -1), 1.0);
}

TEST_F(UsualTest, BaselineDaysCodeAsJson) {
    BaselineDay day{Date(std::chrono::seconds(978307200 + 86400)), 0.75};
    nlohmann::json json = day;
    EXPECT_EQ(json, (nlohmann::json{{"at", 86400.0}, {"concern", 0.75}}));
    EXPECT_EQ(nlohmann::json::parse(R"({"at": 86400, "concern": 0.75, "note": "extra"})").get<BaselineDay>(), day);
    EXPECT_THROW(nlohmann::json::parse(R"({"at": 86400})").get<BaselineDay>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"at": "today", "concern": 1})").get<BaselineDay>(), nlohmann::json::exception);
    static_assert(DailySample<BaselineDay>);
}

}  // namespace
}  // namespace usualTest
}  // namespace vantry
