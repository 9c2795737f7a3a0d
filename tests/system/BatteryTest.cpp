/*
 * Follows battery figures from a power-supply folder tree to the values shown to a user. The tree
 * becomes dictionaries of typed values, and BatteryInfo combines a power-source list,
 * smart-battery properties and a health reading into one result. Accessory charges take their own
 * route, from the listing by type through filtering to the folding of duplicates. Most tests build
 * the dictionaries by hand to check one rule at a time, while the recorded trees check the whole
 * path. The recent log is shared state, so tests that count log lines clear it first.
 */
#include "system/AccessoryPowerSources.h"
#include "system/BatteryHealthMirror.h"
#include "system/BatteryInfo.h"

#include "SystemTrees.h"
#include "platform/PowerSources.h"
#include "support/TestEnvironment.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace vantry {
namespace batteryTest {
namespace {

using test::systemTree;

// ---- the Linux power-supply class as power-source dictionaries

TEST(PowerSourcesTest, LaptopBatteryIsDescribedTheWayTheReadersExpect) {
    // The recorded laptop also has two accessories, which this list leaves out;
    // copyPowerSourcesByType is the call that includes them.
    auto descriptions = copyPowerSourceDescriptions(systemTree("laptop"));
    ASSERT_TRUE(descriptions);
    ASSERT_EQ(descriptions->size(), 1u);
    const auto& battery = descriptions->front();
    EXPECT_EQ(powerString(battery, "Type"), "InternalBattery");
    EXPECT_EQ(powerString(battery, "Name"), "BAT0");
    EXPECT_EQ(powerInteger(battery, "Current Capacity"), 76);
    EXPECT_EQ(powerInteger(battery, "Max Capacity"), 100);
    EXPECT_EQ(powerBool(battery, "Is Present"), true);
    EXPECT_EQ(powerBool(battery, "Is Charging"), false);
    EXPECT_EQ(powerBool(battery, "Is Charged"), false);
    EXPECT_EQ(powerString(battery, "Power Source State"), "Battery Power");
    // The description carries no time, so the 240 minutes that BatteryInfo reports for this laptop
    // have to come from the smart-battery properties below.
    EXPECT_FALSE(powerHasKey(battery, "Time to Empty"));

    auto smart = copySmartBatteryProperties(systemTree("laptop"));
    ASSERT_TRUE(smart);
    EXPECT_EQ(powerInteger(*smart, "CycleCount"), 214);
    // Hundredths of a degree: BatteryInfo turns 3050 into 30.5.
    EXPECT_EQ(powerInteger(*smart, "Temperature"), 3050);
    EXPECT_EQ(powerInteger(*smart, "Voltage"), 11800);
    EXPECT_EQ(powerInteger(*smart, "InstantAmperage"), -805);  // 9.5 W at 11.8 V, discharging
    EXPECT_EQ(powerInteger(*smart, "AvgTimeToEmpty"), 240);     // 38 Wh at 9.5 W
    // 65535 is not a usable time. BatteryInfo passes over it and tries the next candidate, as
    // TimeFallsBackThroughTheSmartBatteryCandidates shows.
    EXPECT_EQ(powerInteger(*smart, "AvgTimeToFull"), 65535);
    EXPECT_EQ(powerInteger(*smart, "DesignCapacity"), 57000);
    EXPECT_EQ(powerInteger(*smart, "NominalChargeCapacity"), 50000);
    // The figures agree with the percentage above: 38000 of 50000 is 76 percent.
    EXPECT_EQ(powerInteger(*smart, "CurrentCapacity"), 38000);
    EXPECT_EQ(powerBool(*smart, "IsCharging"), false);
    EXPECT_FALSE(powerHasKey(*smart, "MaxCapacity"));
}

TEST(PowerSourcesTest, AccessoriesAreListedOnlyByType) {
    auto all = copyPowerSourcesByType(systemTree("laptop"));
    ASSERT_TRUE(all);
    // Asserted rather than expected, because indexing past the end below would be undefined.
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ(powerString((*all)[0], "Type"), "InternalBattery");
    // The double space is kept in the name as listed. Spacing is evened out only when accessories
    // are compared for duplicates.
    EXPECT_EQ(powerString((*all)[1], "Name"), "MX  Keys");
    EXPECT_EQ(powerInteger((*all)[1], "Low Warn Level"), 10);
    EXPECT_EQ(powerBool((*all)[1], "Is Charging"), true);
    EXPECT_EQ(powerString((*all)[2], "Name"), "MX Master 3");
    EXPECT_EQ(powerString((*all)[2], "Accessory Identifier"), "4082-7a1c");
}

TEST(PowerSourcesTest, DesktopBrokenAndMissingTrees) {
    // A machine without a battery gives an empty list, while a root that cannot be listed gives
    // nullopt, so a caller can tell the two apart.
    auto desktop = copyPowerSourceDescriptions(systemTree("desktop"));
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->empty());
    EXPECT_EQ(copySmartBatteryProperties(systemTree("desktop")), std::nullopt);

    auto broken = copyPowerSourceDescriptions(systemTree("broken"));
    ASSERT_TRUE(broken);
    ASSERT_EQ(broken->size(), 1u);
    // A battery with a missing figure stays in the list and the key is left out. Writing 0 instead
    // would look like an empty battery.
    EXPECT_FALSE(powerHasKey(broken->front(), "Current Capacity"));
    auto brokenSmart = copySmartBatteryProperties(systemTree("broken"));
    ASSERT_TRUE(brokenSmart);
    EXPECT_FALSE(powerHasKey(*brokenSmart, "CycleCount"));

    EXPECT_EQ(copyPowerSourceDescriptions("/no/such/root"), std::nullopt);
    EXPECT_EQ(copyPowerSourcesByType("/no/such/root"), std::nullopt);
}

// ---- battery information

PowerDictionary source(PowerDictionary extra) {
    // The base is an internal battery running on its own power. Extra keys are assigned afterwards
    // and so replace the base ones, which is how a test switches the state to "AC Power".
    PowerDictionary description{{"Type", std::string("InternalBattery")}, {"Power Source State", std::string("Battery Power")}};
    for (auto& [key, value] : extra) description[key] = value;
    return description;
}

// Wraps one description into the list that fromReadings takes. The two defaults stand for a
// machine without smart-battery properties and without a health reading, so a test passes only
// what its rule depends on.
std::optional<BatteryInfo> infoFrom(PowerDictionary description, std::optional<PowerDictionary> smart = std::nullopt,
                                    std::optional<SmartBatteryReading> health = std::nullopt) {
    return BatteryInfo::fromReadings(std::vector<PowerDictionary>{std::move(description)}, smart, health);
}

TEST(BatteryInfoTest, PercentFromCurrentAndMaxCapacity) {
    // Without a maximum the current figure is measured against 100, so 87 reads as 87 percent.
    EXPECT_DOUBLE_EQ(infoFrom(source({{"Current Capacity", std::int64_t{87}}}))->percent, 87.0);
    // A maximum of 0 must give 0 percent and not a division by zero.
    EXPECT_DOUBLE_EQ(infoFrom(source({{"Current Capacity", std::int64_t{87}}, {"Max Capacity", std::int64_t{0}}}))->percent, 0.0);
    EXPECT_DOUBLE_EQ(infoFrom(source({{"Current Capacity", std::int64_t{30}}, {"Max Capacity", std::int64_t{60}}}))->percent, 50.0);
    // A key of the wrong kind counts as missing.
    EXPECT_DOUBLE_EQ(infoFrom(source({{"Current Capacity", std::string("87")}}))->percent, 0.0);
    // An empty list and a missing list both give no result at all, which differs from a battery at
    // 0 percent.
    EXPECT_EQ(BatteryInfo::fromReadings(std::vector<PowerDictionary>{}, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(BatteryInfo::fromReadings(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
}

TEST(BatteryInfoTest, FullOnMainsReadsNoTimeFromTheSmartBattery) {
    // Neither "Is Charging" nor "Is Charged" is given, so both flags have to follow from the full
    // capacity and the mains state. The two times of 30 minutes are there to be ignored: a full
    // battery has nothing left to wait for.
    auto info = infoFrom(source({{"Current Capacity", std::int64_t{100}},
                                 {"Max Capacity", std::int64_t{100}},
                                 {"Power Source State", std::string("AC Power")}}),
                         PowerDictionary{{"AvgTimeToFull", std::int64_t{30}}, {"TimeRemaining", std::int64_t{30}}});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->charging);
    EXPECT_TRUE(info->isCharged);
    EXPECT_EQ(info->timeRemainingMin, std::nullopt);
}

TEST(BatteryInfoTest, TimeFallsBackThroughTheSmartBatteryCandidates) {
    // Both -1 and 65535 are rejected as times, which leaves the 312 minutes of TimeRemaining.
    auto info = infoFrom(source({{"Time to Empty", std::int64_t{-1}}}),
                         PowerDictionary{{"AvgTimeToEmpty", std::int64_t{65535}}, {"TimeRemaining", std::int64_t{312}}});
    EXPECT_EQ(info->timeRemainingMin, 312);
    // While charging, the time comes from "Time to Full Charge", and no smart battery is needed
    // for it.
    auto charging = infoFrom(source({{"Is Charging", true}, {"Time to Full Charge", std::int64_t{45}}}));
    EXPECT_TRUE(charging->charging);
    EXPECT_FALSE(charging->isCharged);
    EXPECT_EQ(charging->timeRemainingMin, 45);
}

TEST(BatteryInfoTest, PowerAndTemperatureFromTheSmartBattery) {
    // The current is a negative number stored as unsigned 32 bits: 4294966296 is 2^32 - 1000, so
    // it means -1000 mA. At 12000 mV that is 12 W, reported without the sign. Taken as it stands,
    // the figure would give millions of watts.
    auto info = infoFrom(source({}), PowerDictionary{{"InstantAmperage", std::int64_t{4'294'966'296}},
                                                    {"Voltage", std::int64_t{12'000}},
                                                    {"Temperature", std::int64_t{3050}},
                                                    {"CycleCount", std::int64_t{12}}});
    EXPECT_DOUBLE_EQ(*info->powerW, 12.0);
    EXPECT_DOUBLE_EQ(*info->tempC, 30.5);
    EXPECT_EQ(info->cycleCount, 12);
    // A current alone gives no power. The result stays unset, since 0 W would claim an idle
    // battery.
    auto noVoltage = infoFrom(source({}), PowerDictionary{{"Amperage", std::int64_t{-500}}});
    EXPECT_EQ(noVoltage->powerW, std::nullopt);
    // A text under InstantAmperage counts as missing, so Amperage is used: 500 mA at 10 V is 5 W,
    // again without the sign.
    auto fallbackCurrent = infoFrom(source({}), PowerDictionary{{"Amperage", std::int64_t{-500}},
                                                               {"InstantAmperage", std::string("x")},
                                                               {"Voltage", std::int64_t{10'000}}});
    EXPECT_DOUBLE_EQ(*fallbackCurrent->powerW, 5.0);
}

TEST(BatteryInfoTest, HealthFromTheCapacities) {
    SmartBatteryReading reading;
    // One reading is changed step by step from here on, so each expectation depends on the
    // assignments above it. A design capacity of 0 cannot be divided by and gives no health.
    reading.designCapacity = 0;
    reading.fullChargeCapacity = 4000;
    EXPECT_EQ(infoFrom(source({}), std::nullopt, reading)->healthPct, std::nullopt);
    // 4000 of 3900 would be about 102.6 percent; health is capped at 100.
    reading.designCapacity = 3900;
    EXPECT_DOUBLE_EQ(*infoFrom(source({}), std::nullopt, reading)->healthPct, 100.0);
    reading.designCapacity = 5000;
    EXPECT_DOUBLE_EQ(*infoFrom(source({}), std::nullopt, reading)->healthPct, 80.0);
    // A full-charge capacity of 0 means the figure is unknown, so health is unset and not 0
    // percent.
    reading.fullChargeCapacity = 0;
    EXPECT_EQ(infoFrom(source({}), std::nullopt, reading)->healthPct, std::nullopt);
    EXPECT_EQ(infoFrom(source({}))->healthPct, std::nullopt);
}

TEST(BatteryInfoTest, RecordedLaptopAndDesktop) {
    BatteryHealthMirror mirror;
    // The mirror was built without a root, yet the health below matches the laptop's own 50000 of
    // 57000, about 87.7 percent. The capacities therefore come from the tree given to read.
    auto info = BatteryInfo::read(systemTree("laptop"), mirror);
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->percent, 76.0);
    EXPECT_FALSE(info->charging);
    EXPECT_EQ(info->timeRemainingMin, 240);
    EXPECT_EQ(info->cycleCount, 214);
    EXPECT_DOUBLE_EQ(*info->tempC, 30.5);
    // The current was rounded to whole milliamperes, and 805 mA at 11.8 V is 9.499 W, hence the
    // tolerance.
    EXPECT_NEAR(*info->powerW, 9.5, 0.01);
    EXPECT_NEAR(*info->healthPct, 50000.0 / 57000.0 * 100.0, 1e-9);
    EXPECT_EQ(BatteryInfo::read(systemTree("desktop"), mirror), std::nullopt);
}

// A discharging internal battery under a root folder, with the capacity
// files given; returns the battery's own folder, relative to the root.
std::string writeBattery(test::TempFolder& root, const std::vector<std::pair<const char*, const char*>>& files,
                         const char* percent = "50") {
    const std::string battery = "sys/class/power_supply/BAT0/";
    root.write(battery + "type", "Battery\n");
    root.write(battery + "present", "1\n");
    root.write(battery + "status", "Discharging\n");
    root.write(battery + "capacity", std::string(percent) + "\n");
    // Each value ends in a newline, as the kernel writes these files. The returned folder ends in
    // a slash, so a caller can append a file name and rewrite one figure later.
    for (const auto& [name, value] : files) root.write(battery + name, std::string(value) + "\n");
    return battery;
}

TEST(BatteryInfoTest, HealthWithoutACycleCountComesFromTheCapacities) {
    // Recorded power_supply folders of batteries that publish no cycle_count.
    struct Case {
        // Printed with each failure, because all cases run through the same expectations.
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        // Unset where no health may be reported. The others are full over design: 42 of 50 is 84
        // percent, 3.9 of 5.2 is 75, and 51 of 50 is capped at 100.
        std::optional<double> healthPct;
    } cases[] = {
        {"energy counters", {{"energy_full", "42000000"}, {"energy_full_design", "50000000"}, {"energy_now", "21000000"}},
         84.0},
        {"charge counters", {{"charge_full", "3900000"}, {"charge_full_design", "5200000"}, {"charge_now", "1950000"}},
         75.0},
        {"worn past its design", {{"energy_full", "51000000"}, {"energy_full_design", "50000000"}}, 100.0},
        {"no design figure", {{"energy_full", "42000000"}, {"energy_now", "21000000"}}, std::nullopt},
    };
    BatteryHealthMirror mirror;
    for (const auto& c : cases) {
        // A new folder for each case; otherwise the energy files of one case would still be there
        // when the next one writes its charge files.
        test::TempFolder root;
        writeBattery(root, c.files);
        auto info = BatteryInfo::read(root.path(), mirror);
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->cycleCount, std::nullopt) << c.what;
        // Compares presence first and stops on a mismatch, so the dereference below cannot touch
        // an unset value.
        ASSERT_EQ(info->healthPct.has_value(), c.healthPct.has_value()) << c.what;
        if (c.healthPct) {
            EXPECT_NEAR(*info->healthPct, *c.healthPct, 1e-9) << c.what;
        }
    }
}

TEST(BatteryInfoTest, GlyphLayout) {
    // At a width of 30 the terminal takes 2.5 and the gap before it 1.5, which leaves 26 for the
    // body. An inset of 2 on each side leaves 22 by 10 for the fill. One percent of 22 is only
    // 0.22, too thin to see, so the fill becomes 10 wide.
    auto small = batteryGlyphLayout(30, 14, 0.01);
    EXPECT_EQ(small.body, (GlyphRect{0, 0, 26, 14}));
    EXPECT_EQ(small.fill, (GlyphRect{2, 2, 10, 10}));  // raised to a square
    // Half the body's height and centred on it: 3.5 above, 7 tall, 3.5 below.
    EXPECT_EQ(small.terminal, (GlyphRect{27.5, 3.5, 2.5, 7}));
    EXPECT_DOUBLE_EQ(small.terminalCornerRadius, 1.125);
    EXPECT_DOUBLE_EQ(small.bodyCornerRadius, 0.32 * 14);
    EXPECT_DOUBLE_EQ(small.outlineWidth, 1.0);
    EXPECT_DOUBLE_EQ(small.fillCornerRadius, 0.32 * 14 - 1.4);
    // A level above 1 is held at 1, so the fill stops at the inner width of 22.
    EXPECT_DOUBLE_EQ(batteryGlyphLayout(30, 14, 1.5).fill.width, 22.0);
    EXPECT_DOUBLE_EQ(batteryGlyphLayout(30, 14, 0.5).fill.width, 11.0);
    // The minimum width applies only above zero: an empty battery shows no fill at all.
    EXPECT_DOUBLE_EQ(batteryGlyphLayout(30, 14, 0).fill.width, 0.0);
    // The square cannot be wider than the inner width.
    EXPECT_DOUBLE_EQ(batteryGlyphLayout(10, 14, 0.5).fill.width, 2.0);
    // A negative height is treated as 0, and the width still follows the usual sum, 5 - 4 = 1.
    auto flat = batteryGlyphLayout(5, -3, 0.5);
    EXPECT_DOUBLE_EQ(flat.body.height, 0.0);
    EXPECT_DOUBLE_EQ(flat.body.width, 1.0);
}

// ---- battery health mirror

TEST(BatteryHealthMirrorTest, FullChargeCapacityComesOnlyFromADivisibleFigure) {
    BatteryHealthMirror mirror;
    // The same registry is filled in stage by stage, so each call below sees the keys added before
    // it.
    PowerDictionary registry{{"DesignCapacity", std::int64_t{5100}}, {"CycleCount", std::int64_t{300}}};
    Log::clearRecent();
    EXPECT_EQ(mirror.smartBattery(registry), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("The battery gives no full-charge capacity to divide by: design 5100."), 1);
    // A figure of 0 gives no reading, just like a missing key.
    registry["NominalChargeCapacity"] = std::int64_t{0};
    EXPECT_EQ(mirror.smartBattery(registry), std::nullopt);

    registry["NominalChargeCapacity"] = std::int64_t{4700};
    registry["DesignCycleCount70"] = std::int64_t{1000};
    // The registry holds a number here and the reading a flag: 0 becomes false.
    registry["PermanentFailureStatus"] = std::int64_t{0};
    registry["IsCharging"] = true;
    auto nominal = mirror.smartBattery(registry);
    ASSERT_TRUE(nominal);
    EXPECT_EQ(nominal->fullChargeCapacity, 4700);
    EXPECT_EQ(nominal->designCycleCount, 1000);
    EXPECT_EQ(nominal->permanentFailure, false);
    EXPECT_TRUE(nominal->isCharging);
    // The registry has no current capacity, and the reading leaves it unset instead of filling in
    // 0.
    EXPECT_EQ(nominal->currentCapacity, std::nullopt);

    // The design capacity is needed, a cycle count is not.
    EXPECT_EQ(mirror.smartBattery(PowerDictionary{{"CycleCount", std::int64_t{300}}}), std::nullopt);
    // An explicit nullopt stands for a machine without smart-battery properties. Calling with no
    // argument is different: the mirror then reads the tree under its own root, as the next test
    // does.
    EXPECT_EQ(mirror.smartBattery(std::nullopt), std::nullopt);
    auto uncounted = mirror.smartBattery(
        PowerDictionary{{"DesignCapacity", std::int64_t{5000}}, {"NominalChargeCapacity", std::int64_t{4000}}});
    ASSERT_TRUE(uncounted);
    EXPECT_EQ(uncounted->cycleCount, std::nullopt);
    EXPECT_EQ(uncounted->fullChargeCapacity, 4000);
}

// A reading a minute for a day, as the vitals and the checkup take them: no
// program is started for it, a whole battery logs nothing, and one whose
// full-charge counter drops to 0 at noon is said once, not at every reading.
TEST(BatteryHealthMirrorTest, ADayOfReadingsStartsNoProgramAndSaysAMissingFigureOnce) {
    test::TempFolder root;
    // Health starts at 45 of 50, which is 90 percent.
    const std::string battery = writeBattery(
        root, {{"energy_full_design", "50000000"}, {"energy_full", "45000000"}, {"energy_now", "32000000"}}, "64");

    // Every child a program run waits for adds its page faults here.
    auto childFaults = [] {
        rusage usage{};
        // RUSAGE_CHILDREN covers only children that have ended and been waited for, so a program
        // left running would not show up here.
        getrusage(RUSAGE_CHILDREN, &usage);
        // Starting a process causes page faults, so an unchanged sum shows that no child was run
        // and waited for.
        return usage.ru_minflt + usage.ru_majflt;
    };
    auto errorLines = [] {
        auto lines = Log::recent();
        return std::count_if(lines.begin(), lines.end(),
                             [](const LogRecord& record) { return record.level == LogLevel::error; });
    };
    // Taken before the mirror exists, so that its construction is covered by the check too.
    const auto faultsBefore = childFaults();
    BatteryHealthMirror mirror(root.path());
    Log::clearRecent();
    for (int minute = 0; minute < 24 * 60; ++minute) {
        // Minute 720 is noon. The file is rewritten once and the remaining 720 readings all find
        // the 0.
        if (minute == 12 * 60) root.write(battery + "energy_full", "0\n");
        auto info = BatteryInfo::read(root.path(), mirror);
        ASSERT_TRUE(info) << "minute " << minute;
        if (minute < 12 * 60) {
            ASSERT_TRUE(info->healthPct) << "minute " << minute;
            EXPECT_NEAR(*info->healthPct, 90.0, 1e-9);
            ASSERT_EQ(errorLines(), 0) << "minute " << minute;
        } else {
            ASSERT_EQ(info->healthPct, std::nullopt) << "minute " << minute;
            // A second request through the same mirror in each minute of the afternoon. It must
            // not add another log line either.
            ASSERT_EQ(mirror.smartBattery(), std::nullopt) << "minute " << minute;
        }
    }
    EXPECT_EQ(childFaults(), faultsBefore) << "a program ran and was waited for";
    EXPECT_EQ(errorLines(), 1);
    // The file counts in millionths and the message in thousandths, so 50000000 appears as 50000.
    EXPECT_EQ(test::logLinesContaining("no full-charge capacity to divide by: design 50000"), 1);

    // The figure comes back and goes again: the new loss is said again.
    root.write(battery + "energy_full", "45000000\n");
    // This successful reading is what makes the next loss a new one. Without it the 0 written
    // below would count as the old loss going on and would not be logged.
    ASSERT_TRUE(mirror.smartBattery());
    root.write(battery + "energy_full", "0\n");
    EXPECT_EQ(mirror.smartBattery(), std::nullopt);
    // The log has not been cleared since the start, so the 2 includes the line from noon.
    EXPECT_EQ(test::logLinesContaining("no full-charge capacity to divide by"), 2);
}

// ---- accessory power sources

PowerDictionary accessory(const std::string& name, std::int64_t current, std::int64_t maximum = 100) {
    // A complete description that passes every accessory rule, so a test changes just the key it
    // is about. With the default maximum of 100, the current figure is also the percentage.
    return PowerDictionary{{"Type", std::string("Accessory Source")},
                           {"Name", name},
                           {"Current Capacity", current},
                           {"Max Capacity", maximum}};
}

TEST(AccessoryPowerSourcesTest, WhichDescriptionsAreAccessories) {
    using Sources = AccessoryPowerSources;
    PowerDictionary internal{{"Type", std::string("InternalBattery")}, {"Name", std::string("InternalBattery-0")},
                             {"Current Capacity", std::int64_t{50}}, {"Max Capacity", std::int64_t{100}}};
    EXPECT_EQ(Sources::charge(internal), std::nullopt);
    // A category is enough to make even an internal battery count as an accessory.
    internal["Accessory Category"] = std::string("Keyboard");
    ASSERT_TRUE(Sources::charge(internal));
    EXPECT_EQ(Sources::charge(internal)->category, "Keyboard");
    PowerDictionary ups = accessory("UPS", 50);
    // Name and charge are complete, so the type alone is what rules this one out.
    ups["Type"] = std::string("UPS");
    EXPECT_EQ(Sources::charge(ups), std::nullopt);
    PowerDictionary untyped = accessory("Mouse", 50);
    // A missing type is not taken for an accessory.
    untyped.erase("Type");
    EXPECT_EQ(Sources::charge(untyped), std::nullopt);
    EXPECT_EQ(Sources::charge(PowerDictionary{}), std::nullopt);
}

TEST(AccessoryPowerSourcesTest, ChargeRules) {
    using Sources = AccessoryPowerSources;
    EXPECT_EQ(Sources::charge(accessory("Mouse", 37, 40))->percent, 93);  // 92.5 rounds up
    EXPECT_EQ(Sources::charge(accessory("Mouse", 37, 0)), std::nullopt);
    // A charge above the maximum is refused as a bad figure and not capped, unlike the health
    // percentage in BatteryInfo.
    EXPECT_EQ(Sources::charge(accessory("Mouse", 120, 100)), std::nullopt);
    // Names are trimmed first, so one made only of white space counts as no name and the source is
    // dropped.
    EXPECT_EQ(Sources::charge(accessory("  \n ", 50)), std::nullopt);
    EXPECT_EQ(Sources::charge(accessory("\tTrackpad \n", 50))->name, "Trackpad");
    auto absent = accessory("Mouse", 50);
    absent["Is Present"] = false;
    EXPECT_EQ(Sources::charge(absent), std::nullopt);

    auto numbered = accessory("Mouse", 50);
    // A numeric identifier is accepted and turned into text.
    numbered["Accessory Identifier"] = std::int64_t{4711};
    numbered["Accessory Category"] = std::string("");
    numbered["Is Charging"] = true;
    auto charge = Sources::charge(numbered);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->accessoryID, "4711");
    EXPECT_EQ(charge->category, std::nullopt);
    EXPECT_TRUE(charge->isCharging);
    // A blank identifier is the same as none, but unlike a blank name it does not drop the
    // accessory.
    numbered["Accessory Identifier"] = std::string("  ");
    EXPECT_EQ(Sources::charge(numbered)->accessoryID, std::nullopt);
}

TEST(AccessoryPowerSourcesTest, DuplicatesFoldIntoTheMostDetailedCharge) {
    // The two keyboard names differ only in case and spacing, so they are the same accessory. The
    // warning level gives the second one more detail, and it wins.
    auto plain = accessory("Magic Keyboard", 60);
    auto detailed = accessory("magic  KEYBOARD", 58);
    detailed["Low Warn Level"] = std::int64_t{15};
    auto other = accessory("Magic Mouse", 40);
    // Both orders are tried because detail has to decide the winner, not the place in the list.
    for (bool detailedFirst : {false, true}) {
        std::vector<PowerDictionary> listing =
            detailedFirst ? std::vector{detailed, other, plain} : std::vector{plain, other, detailed};
        auto charges = AccessoryPowerSources::fromDescriptions(listing);
        ASSERT_EQ(charges.size(), 2u);
        EXPECT_EQ(charges[0].lowWarnLevel, 15);  // at the first one's place
        // The percentage is the winner's own 58; the two charges are not averaged.
        EXPECT_EQ(charges[0].percent, 58);
        EXPECT_EQ(charges[1].name, "Magic Mouse");
    }
    // A tie keeps the earlier one; identifiers key before names.
    auto first = accessory("Pad", 10);
    auto second = accessory("Pad", 20);
    EXPECT_EQ(AccessoryPowerSources::fromDescriptions(std::vector{first, second})[0].percent, 10);
    // Now the second is keyed by its identifier and the first still by its name, so equal names no
    // longer join them.
    second["Accessory Identifier"] = std::string("id-2");
    EXPECT_EQ(AccessoryPowerSources::fromDescriptions(std::vector{first, second}).size(), 2u);
}

TEST(AccessoryPowerSourcesTest, AnUnlistableMachineGivesNothingAndSaysSoEveryTime) {
    Log::clearRecent();
    EXPECT_TRUE(AccessoryPowerSources::read("/no/such/root").empty());
    EXPECT_TRUE(AccessoryPowerSources::read("/no/such/root").empty());
    // Two reads give two lines. There is no memory of an earlier message here, unlike in the
    // health mirror.
    EXPECT_EQ(test::logLinesContaining("IOPSCopyPowerSourcesByType unavailable; accessory battery will not be read"), 2);
    // On the devices channel.
    for (const auto& record : Log::recent()) {
        // The log may hold records from other code, and the channel is checked only for this
        // message.
        if (record.message.find("IOPSCopyPowerSourcesByType") == std::string::npos) continue;
        EXPECT_EQ(record.subsystem, "com.dunmarrow.vantry");
        EXPECT_EQ(record.category, "devices");
    }
}

TEST(AccessoryPowerSourcesTest, RecordedLaptopAccessoriesAndTheirBluetoothBatteries) {
    auto charges = AccessoryPowerSources::read(systemTree("laptop"));
    // The listing by type has three entries for this laptop; the internal battery is dropped as it
    // has no accessory type.
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_EQ(charges[0].name, "MX  Keys");
    EXPECT_EQ(charges[0].percent, 90);
    EXPECT_TRUE(charges[0].isCharging);
    EXPECT_EQ(charges[1].name, "MX Master 3");
    EXPECT_EQ(charges[1].accessoryID, "4082-7a1c");
    // The Bluetooth list keeps the double space in the name as well. Its 10 matches the "Low Warn
    // Level" listed for the keyboard, and the mouse has no such figure.
    EXPECT_EQ(bluetoothAccessories(systemTree("laptop")),
              (std::vector<BluetoothAccessory>{{"MX  Keys", 90, 10}, {"MX Master 3", 55, std::nullopt}}));
    EXPECT_TRUE(bluetoothAccessories(systemTree("desktop")).empty());
}

}  // namespace
}  // namespace batteryTest
}  // namespace vantry
