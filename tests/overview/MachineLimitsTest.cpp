// The machine's own figures reach the overview: the limit the processor's
// sensors publish is the Temperature sheet's, and a processor that held
// itself back (its throttle counters rose) says so on the Temperature card
// even where nothing tells how far. Each from a small tree of the kernel's
// files read by the sampler itself.
#include "MetricSheetFixture.h"

#include "overview/BentoReadings.h"
#include "support/GenLocales.h"
#include "system/SystemVitals.h"

#include <gtest/gtest.h>

namespace vantry {
namespace machineLimitsTest {
namespace {

using namespace metricsheettest;

struct Tree {
    test::TempFolder folder;
    void write(const std::string& relative, const std::string& text) { folder.write(relative, text + "\n"); }
    SystemVitals::Sources sources() {
        SystemVitals::Sources sources;
        sources.root = folder.path();
        sources.readBattery = [] { return std::optional<BatteryInfo>(); };
        sources.gpuCoreCount = [] { return std::optional<int>(); };
        return sources;
    }
};

// One processor chip: its sensors' readings, and their crit and max as hwmon
// publishes them (millidegrees; none when absent).
struct Sensor {
    long long input;
    std::optional<long long> crit;
    std::optional<long long> max;
};
void processorChip(Tree& tree, const std::vector<Sensor>& sensors, const std::string& driver = "coretemp") {
    tree.write("sys/class/hwmon/hwmon0/name", driver);
    for (std::size_t index = 0; index < sensors.size(); ++index) {
        const std::string base = "sys/class/hwmon/hwmon0/temp" + std::to_string(index + 1);
        tree.write(base + "_input", std::to_string(sensors[index].input));
        if (sensors[index].crit) tree.write(base + "_crit", std::to_string(*sensors[index].crit));
        if (sensors[index].max) tree.write(base + "_max", std::to_string(*sensors[index].max));
    }
}

// The limit the sensors publish is the sheet's: their crit, else their max,
// the lowest; without one, the point of the kind of chip. Under en_US, in
// degrees Fahrenheit: 95 °C is 203 °F, 90 °C 194 °F, 100 °C 212 °F.
TEST(MachineLimits, TheSheetsLimitIsTheOneTheSensorPublishes) {
    AppDefaults::store().set("vantry.tempUnit", PropertyValue("auto"));
    test::ScopedLocale locale({.lang = "en_US.UTF-8"});
    if (!locale.problem().empty()) {
        AppDefaults::store().remove("vantry.tempUnit");
        GTEST_SKIP() << "en_US.UTF-8 is not installed: " << locale.problem();
    }
    const test::ScopedIcuDefault icu("en_US.UTF-8");
    struct Case {
        std::string name;
        std::vector<Sensor> sensors;
        std::optional<double> limit;
        std::string fahrenheit;
    };
    const std::vector<Case> cases{
        {"temp1_crit 95 °C", {{60'000, 95'000, std::nullopt}}, 95, "203°F"},
        {"the lowest crit of the package and its cores",
         {{60'000, 100'000, 84'000}, {58'000, 95'000, std::nullopt}, {59'000, 100'000, std::nullopt}},
         95,
         "203°F"},
        {"no crit: the max", {{60'000, std::nullopt, 90'000}}, 90, "194°F"},
        {"neither: the chip's own point", {{60'000, std::nullopt, std::nullopt}}, std::nullopt, "212°F"},
    };
    for (const auto& c : cases) {
        Tree tree;
        processorChip(tree, c.sensors);
        SystemVitals vitals(tree.sources());
        const VitalsSnapshot snapshot = vitals.sample();
        ASSERT_TRUE(snapshot.cpuTempC) << c.name;
        EXPECT_EQ(snapshot.cpuTempLimitC, c.limit) << c.name;
        const MetricSheetContent sheet =
            temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = snapshot.cpuTempC,
                                                                   .limitC = snapshot.cpuTempLimitC});
        EXPECT_EQ(sheet.chart->ceiling, "of " + c.fahrenheit) << c.name;
        EXPECT_EQ(sheet.breakdown.back().value, c.fahrenheit) << c.name;
        EXPECT_NE(sheet.consequence.find(c.fahrenheit), std::string::npos) << c.name << ": " << sheet.consequence;
    }
    // At the published limit the sheet says it is hot, though the chip's own point is higher.
    const MetricSheetContent atLimit =
        temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = 96, .limitC = 95});
    EXPECT_EQ(atLimit.cause, "It is hot enough to slow itself down");
    const MetricSheetContent below =
        temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = 94, .limitC = 95});
    EXPECT_EQ(below.cause, "It is running warm, which is what it is meant to do");
    AppDefaults::store().remove("vantry.tempUnit");
}

// package_throttle_count rising between two throttle turns, on a machine with
// no processor cooling device and no cpufreq policy: the card's note says the
// processor slows itself down to stay cool, with no figure, and the card
// needs the user; a turn without a rise says nothing of it.
TEST(MachineLimits, ARisingThrottleCountWithNothingToMeasureItReachesTheCard) {
    Tree tree;
    processorChip(tree, {{70'000, std::nullopt, std::nullopt}});
    auto counter = [&](int package) {
        for (const char* cpu : {"cpu0", "cpu1"}) {
            tree.write(std::string("sys/devices/system/cpu/") + cpu + "/thermal_throttle/package_throttle_count",
                       std::to_string(package));
            tree.write(std::string("sys/devices/system/cpu/") + cpu + "/thermal_throttle/core_throttle_count", "0");
        }
    };
    // A fan the helper can set: the fan notes do not stand in for the throttle's.
    const BentoReadings::FanFacts fans{FanDaemonState::enabled, {FanCapability{.controllable = true}}};
    counter(0);
    SystemVitals vitals(tree.sources());
    auto cardOf = [&](const VitalsSnapshot& snapshot) {
        auto built = BentoReadings::temperatureCard(snapshot, fans);
        EXPECT_TRUE(built && built->content);
        return built;
    };
    const VitalsSnapshot first = vitals.sample();
    EXPECT_EQ(cardOf(first)->content->as<StatBlockContent>()->note, std::nullopt) << "nothing rose before the first turn";
    counter(63);
    while (vitals.tick() < 30) vitals.sample();
    const VitalsSnapshot risen = vitals.sample();
    EXPECT_TRUE(risen.cpuThrottled);
    EXPECT_EQ(risen.cpuSpeedLimit, std::nullopt) << "nothing here measures how far";
    const auto card = cardOf(risen);
    EXPECT_EQ(card->content->as<StatBlockContent>()->note, "Slowing itself down to stay cool");
    EXPECT_TRUE(card->reading.needsYou);
    while (vitals.tick() < 60) vitals.sample();
    const VitalsSnapshot still = vitals.sample();
    EXPECT_FALSE(still.cpuThrottled) << "no rise since the last turn";
    EXPECT_EQ(cardOf(still)->content->as<StatBlockContent>()->note, std::nullopt);
}

}  // namespace
}  // namespace machineLimitsTest
}  // namespace vantry
