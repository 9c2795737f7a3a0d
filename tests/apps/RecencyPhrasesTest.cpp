#include "apps/RecencyPhrases.h"

#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace vantry {
namespace recencyPhrasesTest {
namespace {

using namespace std::chrono;
using namespace RecencyPhrases;

std::unique_ptr<icu::Calendar> calendar(const char* zone, const char* locale = "en_US") {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), icu::Locale(locale), status));
    EXPECT_TRUE(U_SUCCESS(status));
    return made;
}

// A wall-clock moment in UTC: 2026-03-12 (a Thursday) plus days and minutes.
Date at(int dayOffset, int hour, int minute) {
    return sys_days{year{2026} / March / 12} + days{dayOffset} + hours{hour} + minutes{minute};
}

TEST(RecencyPhrases, AcrossMidnightIsYesterday) {
    auto utc = calendar("UTC");
    const Date before = at(0, 23, 55);
    const Date after = at(1, 0, 5);
    EXPECT_EQ(calendarDaysBetween(before, after, *utc), 1);
    EXPECT_EQ(lastOpenPhrase(before, after, *utc), "Last open yesterday at " + timeText(before, *utc));
    EXPECT_EQ(notOpenedSincePhrase(before, after, *utc), "Not opened since yesterday");
    EXPECT_EQ(sincePhrase(before, after, *utc), "Since yesterday");
}

TEST(RecencyPhrases, PartsOfTheDayAndTheirBounds) {
    auto utc = calendar("UTC");
    const Date now = at(0, 23, 0);
    struct Case {
        int hour, minute;
        const char* phrase;
    };
    for (Case c : {Case{11, 59, "Not opened since this morning"}, Case{12, 0, "Not opened since this afternoon"},
                   Case{17, 59, "Not opened since this afternoon"}, Case{18, 0, "Not opened since this evening"}}) {
        EXPECT_EQ(notOpenedSincePhrase(at(0, c.hour, c.minute), now, *utc), c.phrase) << c.hour << ":" << c.minute;
        EXPECT_EQ(sincePhrase(at(0, c.hour, c.minute), now, *utc), "Since this morning");
    }
}

TEST(RecencyPhrases, WeekdayUpToSixDaysThenDayAndMonth) {
    auto utc = calendar("UTC");
    const Date now = at(0, 12, 0);
    const Date sixAgo = at(-6, 9, 30);  // Friday 6 March
    const Date sevenAgo = at(-7, 9, 30);
    EXPECT_EQ(weekdayText(sixAgo, *utc), "Friday");
    EXPECT_EQ(lastOpenPhrase(sixAgo, now, *utc), "Last open Friday at " + timeText(sixAgo, *utc));
    EXPECT_EQ(lastOpenPhrase(sevenAgo, now, *utc), "Last open Mar 5");
    EXPECT_EQ(sincePhrase(sevenAgo, now, *utc), "Since Mar 5");
    // A later day than now falls to the day and month.
    EXPECT_EQ(notOpenedSincePhrase(at(2, 9, 0), now, *utc), "Not opened since Mar 14");
    EXPECT_EQ(keptAwakeSincePhrase(at(-3, 15, 7), *utc), "Kept your computer awake since 3:07\u202FPM");
}

TEST(RecencyPhrases, TheCalendarsZoneMovesTheDayAndTheTime) {
    auto utc = calendar("UTC");
    auto tokyo = calendar("Asia/Tokyo", "en_GB");
    const Date date = at(0, 20, 0);  // 05:00 the next day in Tokyo
    const Date now = at(1, 1, 0);    // 10:00 in Tokyo
    EXPECT_EQ(calendarDaysBetween(date, now, *utc), 1);
    EXPECT_EQ(calendarDaysBetween(date, now, *tokyo), 0);
    EXPECT_EQ(lastOpenPhrase(date, now, *tokyo), "Last open at 05:00");
    EXPECT_EQ(notOpenedSincePhrase(date, now, *tokyo), "Not opened since this morning");
}

}  // namespace
}  // namespace recencyPhrasesTest
}  // namespace vantry
