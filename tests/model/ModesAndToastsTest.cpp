#include "model/AwakeConfig.h"
#include "model/EnergyMode.h"
#include "model/FanDaemonState.h"
#include "model/FanMode.h"
#include "model/PresentationConfig.h"
#include "model/ToastMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>

namespace vantry {
namespace modesAndToastsTest {
namespace {

TEST(ModesTest, RawValuesAreExact) {
    EXPECT_EQ(enumFromRaw<FanMode>("auto"), FanMode::automatic);
    EXPECT_FALSE(enumFromRaw<FanMode>("Auto"));
    EXPECT_FALSE(enumFromRaw<FanMode>("automatic"));
    EXPECT_EQ(enumFromRaw<EnergyMode>("lowPower"), EnergyMode::lowPower);
    EXPECT_FALSE(enumFromRaw<EnergyMode>("lowpower"));
    EXPECT_EQ(enumFromRaw<FanDaemonState>("requiresApproval"), FanDaemonState::requiresApproval);
    EXPECT_FALSE(enumFromRaw<FanDaemonState>(""));
}

TEST(ModesTest, CasesLabelsAndPowerModesInDeclarationOrder) {
    EXPECT_EQ(allCases<FanMode>(), (std::array{FanMode::automatic, FanMode::cool, FanMode::max}));
    EXPECT_EQ(allCases<EnergyMode>(), (std::array{EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower}));

    std::vector<std::string_view> fanLabels, energyLabels, titles;
    for (auto mode : allCases<FanMode>()) fanLabels.push_back(shortLabel(mode));
    for (auto mode : allCases<EnergyMode>()) {
        energyLabels.push_back(shortLabel(mode));
        titles.push_back(title(mode));
    }
    EXPECT_EQ(fanLabels, (std::vector<std::string_view>{"Auto", "Cool", "Max"}));
    EXPECT_EQ(energyLabels, (std::vector<std::string_view>{"Auto", "Low", "High"}));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Automatic", "Low Power", "High Power"}));
    // Stored choices keep their raw values.
    EXPECT_EQ(rawValue(EnergyMode::automatic), "automatic");
    EXPECT_EQ(rawValue(EnergyMode::lowPower), "lowPower");
    EXPECT_EQ(rawValue(EnergyMode::highPower), "highPower");
}

TEST(ToastTest, SameTextIsStillTwoToasts) {
    ToastMessage a{.text = "Fans set to Auto", .style = ToastStyle::success, .icon = "fan"};
    ToastMessage b{.text = "Fans set to Auto", .style = ToastStyle::success, .icon = "fan"};
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    ToastMessage copy = a;
    EXPECT_EQ(copy, a);
    copy.icon.reset();
    EXPECT_NE(copy, a);

    EXPECT_TRUE(std::regex_match(a.id.text(), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << a.id.text();
    std::set<UUID> many;
    for (int i = 0; i < 1000; ++i) many.insert(UUID::random());
    EXPECT_EQ(many.size(), 1000u);
}

TEST(AwakeConfigTest, EqualityCoversEveryField) {
    AwakeConfig a;
    AwakeConfig b;
    EXPECT_EQ(a, b);
    b.duration = AwakeDuration::hour;
    EXPECT_NE(a, b);
    EXPECT_EQ(allCases<AwakeDuration>(),
              (std::array{AwakeDuration::indefinite, AwakeDuration::hour, AwakeDuration::restOfDay}));
    EXPECT_EQ(enumFromRaw<AwakeDuration>("restOfDay"), AwakeDuration::restOfDay);

    PresentationConfig p;
    PresentationConfig q;
    q.clearClipboard = !q.clearClipboard;
    EXPECT_NE(p, q);
}

class RestOfDayTest : public ::testing::Test {
protected:
    std::unique_ptr<icu::Calendar> calendar(const char* zone) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> result(
            icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale::getUS(), status));
        EXPECT_TRUE(U_SUCCESS(status));
        return result;
    }

    // A wall-clock time in the calendar's zone.
    Date at(const icu::Calendar& base, int year, int month, int day, int hour, int minute, int second) {
        std::unique_ptr<icu::Calendar> work(base.clone());
        UErrorCode status = U_ZERO_ERROR;
        work->clear();
        work->set(year, month - 1, day, hour, minute, second);
        UDate millis = work->getTime(status);
        EXPECT_TRUE(U_SUCCESS(status));
        return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(millis)));
    }
};

TEST_F(RestOfDayTest, EndsAtElevenOrTheNextMidnight) {
    auto berlin = calendar("Europe/Berlin");
    struct Case {
        int hour, minute, second;
        int endDay, endHour, endMinute, endSecond;
    } cases[] = {
        {14, 10, 0, 12, 23, 0, 0},
        {22, 59, 59, 12, 23, 0, 0},
        {0, 0, 0, 12, 23, 0, 0},
        {23, 0, 0, 13, 0, 0, 0},
        {23, 30, 0, 13, 0, 0, 0},
        {23, 59, 59, 13, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Date now = at(*berlin, 2024, 6, 12, c.hour, c.minute, c.second);
        Date expected = at(*berlin, 2024, 6, c.endDay, c.endHour, c.endMinute, c.endSecond);
        EXPECT_EQ(restOfDayEnd(now, *berlin), expected) << c.hour << ":" << c.minute << ":" << c.second;
    }
    // 22:59:59 ends one second later.
    Date late = at(*berlin, 2024, 6, 12, 22, 59, 59);
    EXPECT_EQ(restOfDayEnd(late, *berlin) - late, std::chrono::seconds(1));
}

TEST_F(RestOfDayTest, FollowsTheCalendarsZoneAcrossMonthsAndClockChanges) {
    auto tokyo = calendar("Asia/Tokyo");
    EXPECT_EQ(restOfDayEnd(at(*tokyo, 2024, 12, 31, 23, 15, 0), *tokyo), at(*tokyo, 2025, 1, 1, 0, 0, 0));

    // Where the clocks skip midnight the next day starts at its first moment, 01:00.
    auto santiago = calendar("America/Santiago");
    Date now = at(*santiago, 2024, 9, 7, 23, 30, 0);
    EXPECT_EQ(restOfDayEnd(now, *santiago), at(*santiago, 2024, 9, 8, 1, 0, 0));
    EXPECT_EQ(restOfDayEnd(now, *santiago) - now, std::chrono::minutes(30));
}

}  // namespace
}  // namespace modesAndToastsTest
}  // namespace vantry
