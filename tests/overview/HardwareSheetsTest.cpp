#include "MetricSheetFixture.h"

#include "model/AppDefaults.h"
#include "overview/BentoReadings.h"
#include "support/GenLocales.h"
#include "system/SystemVitals.h"

#include <gtest/gtest.h>

namespace vantry {
namespace hardwareSheetsTest {
namespace {

using namespace metricsheettest;

// MARK: Temperature

class TemperatureSheet : public ::testing::Test {
protected:
    void SetUp() override { AppDefaults::store().set("vantry.tempUnit", PropertyValue("celsius")); }
    void TearDown() override { AppDefaults::store().remove("vantry.tempUnit"); }
};

TEST_F(TemperatureSheet, AgainstTheThrottlePointOfItsKindOfChip) {
    const char* const warm = "It is running warm, which is what it is meant to do";
    const char* const hot = "It is hot enough to slow itself down";
    const struct {
        const char* chip;
        std::optional<double> celsius;
        const char* cause;
        const char* ceiling;
        const char* value;
    } cases[] = {
        {"Apple M2", 104, warm, "of 105°C", "104°C"},  {"Apple M2", 105, hot, "of 105°C", "105°C"},
        {"AMD Ryzen 7", 100, hot, "of 100°C", "100°C"}, {"AMD Ryzen 7", 99, warm, "of 100°C", "99°C"},
        {"AMD Ryzen 7", 79, warm, "of 100°C", "79°C"},  {"", std::nullopt, warm, "of 100°C", "\u2014"},
    };
    for (const auto& c : cases) {
        const MetricSheetContent content =
            temperatureContent(tileOf(MetricDomain::temperature), {.chip = c.chip, .cpuTempC = c.celsius});
        EXPECT_EQ(content.cause, c.cause) << c.chip << " " << c.celsius.value_or(-1);
        EXPECT_EQ(content.chart->ceiling, c.ceiling);
        EXPECT_EQ(content.chart->value, c.value);
        EXPECT_EQ(content.breakdown.back().value, std::string(c.ceiling).substr(3));
    }
}

TEST_F(TemperatureSheet, FanAndGraphicsRowsOnlyWithTheirReadings) {
    const struct {
        int fans;
        std::optional<int> rpm;
        std::optional<double> gpu;
        std::vector<std::string> ids;
    } cases[] = {{0, 2000, std::nullopt, {"throttle"}},
                 {1, std::nullopt, std::nullopt, {"throttle"}},
                 {2, 2100, 61, {"fan", "gpu", "throttle"}}};
    for (const auto& c : cases) {
        TemperatureSheetReadings in{.chip = "Intel", .cpuTempC = 60, .gpuTempC = c.gpu, .fanCount = c.fans, .fanRPM = c.rpm};
        EXPECT_EQ(ids(temperatureContent(tileOf(MetricDomain::temperature), in)), c.ids);
    }
    const auto content = temperatureContent(tileOf(MetricDomain::temperature),
                                            {.chip = "Intel", .cpuTempC = 60, .gpuTempC = 61, .fanCount = 1, .fanRPM = 2100});
    EXPECT_EQ(row(content, "fan")->value, "2100 rpm");
    EXPECT_EQ(row(content, "gpu")->value, "61°C");

    AppDefaults::store().set("vantry.tempUnit", PropertyValue("fahrenheit"));
    const auto fahrenheit = temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = 60});
    EXPECT_EQ(fahrenheit.chart->value, "140°F");
    EXPECT_EQ(fahrenheit.chart->ceiling, "of 212°F");
    EXPECT_NE(fahrenheit.consequence.find("212°F"), std::string::npos);
}

// With the unit on Auto the sheet speaks the unit the locale measures in,
// as the C library reads LC_MEASUREMENT (C.UTF-8 is metric); the card keeps
// degrees Celsius under every locale.
TEST(TemperatureUnit, TheSheetFollowsTheLocaleAndTheCardStaysCelsius) {
    AppDefaults::store().set("vantry.tempUnit", PropertyValue("auto"));
    struct Case {
        std::string lang;
        std::string value;
        std::string ceiling;
    };
    const std::vector<Case> cases{{"en_US.UTF-8", "160°F", "of 212°F"},
                                  {"de_DE.UTF-8", "71°C", "of 100°C"},
                                  {"C.UTF-8", "71°C", "of 100°C"}};
    std::string skipped;
    for (const auto& c : cases) {
        test::ScopedLocale locale({.lang = c.lang});
        if (!locale.problem().empty()) {
            EXPECT_NE(c.lang, "C.UTF-8") << "C.UTF-8 always exists: " << locale.problem();
            skipped += " " + c.lang + ": " + locale.problem() + ";";
            continue;
        }
        const test::ScopedIcuDefault icu(c.lang);
        const auto sheet = temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = 71});
        EXPECT_EQ(sheet.chart->value, c.value) << c.lang;
        EXPECT_EQ(sheet.chart->ceiling, c.ceiling) << c.lang;
        EXPECT_EQ(sheet.breakdown.back().value, c.ceiling.substr(3)) << c.lang;

        VitalsSnapshot snapshot = VitalsSnapshot::empty(Date{});
        snapshot.cpuTempC = 71;
        const auto card = BentoReadings::temperatureCard(snapshot, {});
        ASSERT_TRUE(card && card->content) << c.lang;
        const auto* block = card->content->as<StatBlockContent>();
        ASSERT_TRUE(block) << c.lang;
        EXPECT_EQ(block->hero, "71") << c.lang;
        EXPECT_EQ(block->heroUnit, "°C") << c.lang;
    }
    AppDefaults::store().remove("vantry.tempUnit");
    if (!skipped.empty()) GTEST_SKIP() << "locales absent:" << skipped;
}

// MARK: Battery

BluetoothDevice device(std::string id, std::optional<int> battery, bool connected = true, bool charging = false,
                       std::optional<int> warn = std::nullopt) {
    return {.id = id, .name = "Mouse " + id, .connected = connected, .battery = battery, .charging = charging,
            .lowWarnLevel = warn};
}

TEST(BatterySheet, TheSentenceThatMattersMost) {
    const struct {
        std::optional<BatteryInfo> own;
        std::vector<BluetoothDevice> devices;
        const char* cause;
    } cases[] = {
        {std::nullopt, {}, "Everything has charge"},
        {BatteryInfo{.percent = 20}, {}, "This computer is running low"},
        {BatteryInfo{.percent = 20.5}, {}, "Everything has charge"},
        {BatteryInfo{.percent = 15, .charging = true}, {}, "Everything has charge"},
        {BatteryInfo{.percent = 15}, {device("a", 18)}, "Mouse a is nearly empty"},
        {std::nullopt, {device("a", 21)}, "Everything has charge"},
        {std::nullopt, {device("a", 21, true, false, 25)}, "Mouse a is nearly empty"},
        {std::nullopt, {device("a", 5, true, true)}, "Everything has charge"},
        {std::nullopt, {device("a", 5, false)}, "Everything has charge"},
        // Only the emptiest is asked: a fuller one with a higher warning level never is.
        {std::nullopt, {device("full", 40, true, false, 50), device("empty", 30)}, "Everything has charge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batteryContent(tileOf(MetricDomain::battery), {.battery = c.own, .devices = c.devices}).cause, c.cause)
            << c.cause;
}

TEST(BatterySheet, EveryBatteryItKnows) {
    BatterySheetReadings in;
    MetricSheetContent content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(content.breakdownLabel, "Every battery");
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.chart->value);
    EXPECT_FALSE(content.chart->ceiling);
    EXPECT_EQ(content.energyModeLabel, "How this computer uses power");
    EXPECT_FALSE(content.subject);

    in.battery = BatteryInfo{.percent = 64.5, .timeRemainingMin = 200, .healthPct = 79.6, .cycleCount = 412};
    in.energyModes = {EnergyMode::automatic, EnergyMode::lowPower};
    in.energyMode = EnergyMode::lowPower;
    in.devices = {device("k", 70), device("k", 10), device("m", std::nullopt), device("off", 3, false)};
    content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(ids(content), (std::vector<std::string>{"mac", "mode", "k", "m", "health", "cycles"}));
    EXPECT_EQ(content.chart->value, "65%");
    EXPECT_EQ(row(content, "mac")->value, "65%");
    EXPECT_EQ(row(content, "mac")->detail, "3:20 remaining");
    EXPECT_TRUE(row(content, "mode")->aside);
    EXPECT_EQ(row(content, "k")->value, "70%");
    EXPECT_FALSE(row(content, "m")->value);
    EXPECT_EQ(row(content, "m")->detail, "Does not report its charge");
    // Rounded to 80, yet below 80 as read: the note and the aside mark stay.
    EXPECT_EQ(row(content, "health")->value, "80%");
    EXPECT_TRUE(row(content, "health")->aside);
    EXPECT_TRUE(row(content, "health")->detail);
    EXPECT_EQ(row(content, "cycles")->value, "412");

    in.energyMode = EnergyMode::automatic;
    in.battery->healthPct = 80;
    content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(row(content, "mode"), nullptr);
    EXPECT_FALSE(row(content, "health")->aside);
    EXPECT_FALSE(row(content, "health")->detail);
}

}  // namespace
}  // namespace hardwareSheetsTest
}  // namespace vantry
