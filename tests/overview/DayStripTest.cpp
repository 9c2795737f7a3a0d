#include "overview/DayStrip.h"
#include "overview/OverviewTestCalendar.h"
#include "ui/ColorMath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

namespace vantry {
namespace dayStripTest {
namespace {

using namespace std::chrono;
using test::local;
using enum MetricSlot;

struct DayStripTest : ::testing::Test {
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    std::map<std::string, double> hues;  // path -> hue in degrees
    int lookups = 0;
    DayStrip::AccentLookup accents = [this](const std::string& path) -> std::optional<AppAccent> {
        ++lookups;
        const auto found = hues.find(path);
        if (found == hues.end()) return std::nullopt;
        return AppAccent::fitted(found->second / 360, 0.8, 0.5);
    };
};

TEST_F(DayStripTest, JustAfterMidnightWithNoHold) {
    const Date now = local(*calendar, 2026, 12, 18, 0, 30);
    const auto cells = DayStrip::dayHours(std::nullopt, std::nullopt, std::nullopt, now, *calendar, accents);
    ASSERT_EQ(cells.size(), 24u);
    EXPECT_EQ(cells[0].id, "h0");
    EXPECT_TRUE(cells[0].isGround);
    EXPECT_EQ(cells[0].reading, "Asleep");
    EXPECT_EQ(cells[0].tint, Color(tokens::inkPrimary).opacity(0.12));
    for (int h = 1; h < 24; ++h) {
        EXPECT_EQ(cells[h].reading, "Still to come") << h;
        EXPECT_EQ(cells[h].tint, Color(tokens::inkPrimary).opacity(0.06));
    }
    const auto hourly = DayStrip::awakeSlots(std::nullopt, now, *calendar);
    EXPECT_EQ(hourly[0], off);
    EXPECT_EQ(std::count(hourly.begin(), hourly.end(), ahead), 23);
}

TEST_F(DayStripTest, AHoldSinceThisAfternoon) {
    hues["/apps/Player.app"] = 200;
    const Date now = local(*calendar, 2026, 12, 18, 16, 5);
    const Date since = local(*calendar, 2026, 12, 18, 14, 10);
    const auto cells = DayStrip::dayHours(since, "Player", "/apps/Player.app", now, *calendar, accents);
    const auto hourly = DayStrip::awakeSlots(since, now, *calendar);
    const auto tint = DayStrip::tint("/apps/Player.app", accents);
    ASSERT_TRUE(tint);
    for (int h = 0; h < 24; ++h) {
        const bool awake = h >= 14 && h <= 16;
        EXPECT_EQ(!cells[h].isGround, awake) << h;
        EXPECT_EQ(hourly[h], h > 16 ? ahead : awake ? on : off) << h;
        if (awake) {
            EXPECT_EQ(cells[h].tint, *tint);
            EXPECT_EQ(cells[h].holder, "Player");
            EXPECT_EQ(cells[h].iconPath, "/apps/Player.app");
        }
    }
    EXPECT_EQ(cells[14].reading, "2\u202fPM");
    // A holder without an icon path: the sleep colour, the holder named, no icon.
    const auto plain = DayStrip::dayHours(since, "caffeinate", std::nullopt, now, *calendar, accents);
    EXPECT_EQ(plain[15].tint, Color("metric-sleep"));
    EXPECT_EQ(plain[15].holder, "caffeinate");
    EXPECT_EQ(plain[15].iconPath, std::nullopt);
}

TEST_F(DayStripTest, HoldsFromYesterdayAndFromLaterThisHour) {
    const Date now = local(*calendar, 2026, 12, 18, 9, 20);
    const auto yesterday = DayStrip::awakeSlots(local(*calendar, 2026, 12, 17, 22), now, *calendar);
    for (int h = 0; h <= 9; ++h) EXPECT_EQ(yesterday[h], on) << h;
    // Later in the current hour still marks it; a later hour marks nothing.
    const auto later = DayStrip::awakeSlots(now + minutes(10), now, *calendar);
    EXPECT_EQ(later[9], on);
    EXPECT_EQ(std::count(later.begin(), later.end(), on), 1);
    const auto future = DayStrip::awakeSlots(now + hours(2), now, *calendar);
    EXPECT_EQ(std::count(future.begin(), future.end(), on), 0);
    const auto cells = DayStrip::dayHours(now + hours(2), "x", std::nullopt, now, *calendar, accents);
    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](const DayHour& c) { return c.isGround; }));
}

TEST_F(DayStripTest, TintMovesHuesOutOfTheWarningBand) {
    struct Case {
        double hue;
        double expected;
    };
    for (const auto& c : std::vector<Case>{{30, 14}, {50, 71}, {42.5, 71}, {19.9, 19.9}, {65.1, 65.1}, {200, 200}}) {
        hues["/a.app"] = c.hue;
        const auto tint = DayStrip::tint("/a.app", accents);
        ASSERT_TRUE(tint) << c.hue;
        const auto accent = AppAccent::fitted(c.expected / 360, 0.8, 0.5);
        const RGB rgb = hsbToRGB(accent->hue, accent->saturation, accent->brightness);
        EXPECT_EQ(*tint, Color(Rgba{rgb.red, rgb.green, rgb.blue, 1})) << c.hue;
    }
    EXPECT_FALSE(DayStrip::tint("/grey.app", accents));
}

TEST_F(DayStripTest, HoldDurationAndAwakeSentence) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{59, "0m"}, {90, "1m"}, {3599.6, "1h 0m"}, {5400, "1h 30m"}, {-3600, "-1h 0m"}}) {
        EXPECT_EQ(DayStrip::holdDuration(c.seconds), c.text) << c.seconds;
    }
    const Date now = local(*calendar, 2026, 12, 18, 12);
    EXPECT_EQ(DayStrip::awakeSentence(local(*calendar, 2026, 12, 18, 9, 41), now, *calendar, 8'340),
              "Kept awake since 9:41\u202fAM");
    EXPECT_EQ(DayStrip::awakeSentence(now - hours(47), now, *calendar, 172'799), "Kept awake since yesterday");
    EXPECT_EQ(DayStrip::awakeSentence(now - hours(48), now, *calendar, 172'800), "Kept awake for 2 days");
}

TEST_F(DayStripTest, AcrossTheSpringClockChange) {
    // Berlin skips 02:00-03:00 on 2026-03-29.
    const Date now = local(*calendar, 2026, 3, 29, 4, 30);
    const Date since = local(*calendar, 2026, 3, 28, 23, 0);
    const double held = duration<double>(now - since).count();
    EXPECT_EQ(DayStrip::holdDuration(held), "4h 30m");  // real time, not wall-clock hours
    EXPECT_EQ(DayStrip::awakeSentence(since, now, *calendar, held), "Kept awake since yesterday");
    const auto cells = DayStrip::dayHours(since, "Player", std::nullopt, now, *calendar, accents);
    EXPECT_EQ(cells[1].reading, "1\u202fAM");
    EXPECT_EQ(cells[3].reading, "3\u202fAM");
    EXPECT_EQ(cells[4].reading, "4\u202fAM");
    EXPECT_TRUE(cells[5].isGround);
    const auto hourly = DayStrip::awakeSlots(since, now, *calendar);
    for (int h = 0; h <= 4; ++h) EXPECT_EQ(hourly[h], on) << h;
    EXPECT_EQ(hourly[5], ahead);
}

TEST_F(DayStripTest, HolderIdentityFallsBackToTheProcess) {
    const DayStrip::AppLookup apps = [](std::int32_t pid) -> std::optional<DayStrip::HolderIdentity> {
        if (pid == 42) return DayStrip::HolderIdentity{"Player", "/usr/share/applications/player.desktop"};
        if (pid == 43) return DayStrip::HolderIdentity{"", "/opt/Tool.app"};
        return std::nullopt;
    };
    EXPECT_EQ(DayStrip::holderIdentity(42, "player-bin", apps),
              (DayStrip::HolderIdentity{"Player", "/usr/share/applications/player.desktop"}));
    EXPECT_EQ(DayStrip::holderIdentity(43, "tool", apps), (DayStrip::HolderIdentity{"tool", "/opt/Tool.app"}));
    EXPECT_EQ(DayStrip::holderIdentity(7, "sleep", apps), (DayStrip::HolderIdentity{"sleep", std::nullopt}));
}

}  // namespace
}  // namespace dayStripTest
}  // namespace vantry
