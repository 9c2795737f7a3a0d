#include "MetricSheetFixture.h"

#include "overview/MachineProfileContent.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace metricSheetContentTest {
namespace {

using namespace metricsheettest;

// MARK: Vocabulary

TEST(MetricVocabulary, DurationsAndBatteryLines) {
    const std::pair<int, const char*> durations[] = {{0, "0m"}, {45, "45m"}, {59, "59m"}, {60, "1:00"},
                                                     {61, "1:01"}, {65, "1:05"}, {600, "10:00"}, {760, "12:40"}};
    for (auto [minutes, text] : durations) EXPECT_EQ(durationWording(minutes), text) << minutes;

    const struct {
        BatteryInfo battery;
        const char* line;
    } batteries[] = {
        {{.charging = false, .timeRemainingMin = 200}, "3:20 remaining"},
        {{.charging = false}, "Estimating\u2026"},
        {{.charging = true, .isCharged = true, .timeRemainingMin = 30, .powerW = 40.0}, "Charged"},
        {{.charging = true, .timeRemainingMin = 50, .powerW = 0.1}, "Full in 50m"},
        {{.charging = true, .powerW = 0.11}, "Charging at 0W"},
        {{.charging = true, .timeRemainingMin = 50, .powerW = 60.5}, "Charging at 61W"},
        {{.charging = true}, "Charging"},
    };
    for (const auto& c : batteries) EXPECT_EQ(batteryLine(c.battery), c.line) << c.line;
}

TEST(MetricVocabulary, DomainsByRawValueWithTheirTitles) {
    EXPECT_EQ(enumFromRaw<MetricDomain>("Storage"), std::nullopt);
    EXPECT_EQ(enumFromRaw<MetricDomain>("wifi"), MetricDomain::wifi);
    EXPECT_EQ(title(MetricDomain::sleep), "Awake");
    EXPECT_EQ(title(MetricDomain::storage), "Space");
    EXPECT_EQ(color(MetricDomain::battery).name, ColorName("green-accent"));
    EXPECT_EQ(color(MetricDomain::downloads), color(MetricDomain::storage));
}

// MARK: Shared content

TEST(MetricSheetContentTest, AxisLabelsRoundToWholeMinutes) {
    const struct {
        std::int64_t samples;
        const char* oldest;
    } cases[] = {{0, "JUST NOW"}, {14, "JUST NOW"}, {15, "1 MIN AGO"}, {45, "2 MIN AGO"}, {60, "2 MIN AGO"}};
    for (const auto& c : cases)
        EXPECT_EQ(axisLabels(c.samples, 2), (std::vector<std::string>{c.oldest, "NOW"})) << c.samples;
}

TEST(MetricSheetContentTest, PlainContentAndWhereEachSheetLinks) {
    MetricTile restart = tileOf(MetricDomain::restart);
    MetricSheetContent content = plainContent(restart);
    EXPECT_EQ(content.cause, "Verdict");
    EXPECT_EQ(content.consequence, "");
    EXPECT_FALSE(content.chart);
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.linkTitle);

    MetricTile downloads = tileOf(MetricDomain::downloads);
    downloads.subject = MetricSubject{.name = "12 files from this week"};
    content = plainContent(downloads);
    EXPECT_EQ(content.consequence, "12 files from this week");
    EXPECT_EQ(content.linkTitle, "Open Explore");
    EXPECT_EQ(plainContent(tileOf(MetricDomain::wifi)).linkTitle, "Open Network");

    const struct {
        MetricDomain domain;
        bool network;
        std::optional<DesktopSection> section;
    } links[] = {
        {MetricDomain::storage, false, DesktopSection::disk},   {MetricDomain::speed, false, DesktopSection::appsRunning},
        {MetricDomain::battery, false, DesktopSection::devices}, {MetricDomain::network, false, std::nullopt},
        {MetricDomain::network, true, DesktopSection::network},  {MetricDomain::wifi, true, DesktopSection::network},
        {MetricDomain::temperature, true, std::nullopt},         {MetricDomain::sleep, true, std::nullopt},
        {MetricDomain::backup, true, std::nullopt},              {MetricDomain::updates, true, std::nullopt},
    };
    for (const auto& link : links)
        EXPECT_EQ(metricSheetDestination(link.domain, link.network), link.section) << rawValue(link.domain);
}

// MARK: Profile

TEST(MachineProfileSheet, WhatIsInsideAndHowToIdentifyIt) {
    VitalsSnapshot vitals = VitalsSnapshot::empty();
    MachineProfileContent profile = MachineProfileContent::of(vitals, {std::nullopt, std::nullopt, "ThinkPad X1"}, en);
    EXPECT_EQ(profile.title, "This Computer");
    EXPECT_EQ(profile.title, profile.eyebrow);
    EXPECT_EQ(profile.summary, "Still reading this computer's details.");
    EXPECT_TRUE(profile.inside.empty());
    ASSERT_EQ(profile.identity.size(), 1u);
    EXPECT_EQ(profile.identity[0].id, "model");

    vitals.chip = "AMD Ryzen 7 7840U";
    vitals.ramGB = 15.6;
    vitals.coresLogical = 16;
    vitals.diskTotalGB = 994.7;
    vitals.diskFreeGB = 120.2;
    vitals.macOS = "Debian GNU/Linux 12 (bookworm)";
    profile = MachineProfileContent::of(vitals, {"ThinkPad X1 Carbon", "PF3ABCDE", "ThinkPad X1 Carbon"}, en);
    EXPECT_EQ(profile.title, "ThinkPad X1 Carbon");
    EXPECT_EQ(profile.summary, "AMD Ryzen 7 7840U · 15.6 GB of memory");
    std::vector<std::string> inside;
    for (const auto& r : profile.inside) inside.push_back(r.id + "=" + r.value.value_or("") + "|" + r.detail.value_or(""));
    EXPECT_EQ(inside, (std::vector<std::string>{"chip=AMD Ryzen 7 7840U|16 cores", "memory=15.6 GB|What it can think about at once",
                                                "storage=994.7 GB|120.2 GB still free",
                                                "os=Debian GNU/Linux 12 (bookworm)|The version of the system it is running"}));
    EXPECT_EQ(profile.identity.size(), 2u);
    EXPECT_EQ(profile.identity[0].value, "PF3ABCDE");

    vitals.coresPerformance = 4;
    vitals.coresEfficiency = 4;
    vitals.coresLogical = 8;
    vitals.diskTotalGB = 1000;
    profile = MachineProfileContent::of(vitals, {}, en);
    EXPECT_EQ(profile.inside[0].detail, "8 cores, 4 fast and 4 built to save power");
    EXPECT_EQ(profile.inside[2].value, "1 TB");
    EXPECT_TRUE(profile.identity.empty());
}

TEST(MachineProfileSheet, AMachineWithoutFirmwareNames) {
    test::TempFolder root;
    root.write("sys/class/dmi/id/board_vendor", "Someone\n");
    const MachineProfileContent profile = MachineProfileContent::of(VitalsSnapshot::empty(), MachineIdentity::read(root.path()), en);
    EXPECT_EQ(profile.title, "This Computer");
    EXPECT_TRUE(profile.identity.empty());
}


// A machine without /sys/class/dmi gives no identity: no identity rows and
// no note on a serial number shown nowhere; with one, both are there.
TEST(MachineProfileSheet, TheIdentityAndItsNoteComeOnlyWithRowsToShow) {
    struct Case {
        const char* name;
        std::function<void(test::TempFolder&)> make;
        std::vector<std::string> identity;
        bool note;
    };
    const std::vector<Case> cases = {
        {"no dmi", [](test::TempFolder& at) { at.mkdir("sys/class"); }, {}, false},
        {"dmi with a serial",
         [](test::TempFolder& at) {
             at.write("sys/class/dmi/id/product_name", "ThinkPad X1\n");
             at.write("sys/class/dmi/id/product_serial", "PF3ABCDE\n");
         },
         {"serial", "model"}, true},
        {"dmi without a serial", [](test::TempFolder& at) { at.write("sys/class/dmi/id/product_name", "ThinkPad X1\n"); },
         {"model"}, false},
    };
    for (const auto& c : cases) {
        test::TempFolder machine;
        c.make(machine);
        const auto profile = MachineProfileContent::of(VitalsSnapshot::empty(), MachineIdentity::read(machine.path()), en);
        std::vector<std::string> ids;
        for (const auto& row : profile.identity) ids.push_back(row.id);
        EXPECT_EQ(ids, c.identity) << c.name;
        EXPECT_EQ(profile.noteLabel.has_value(), c.note) << c.name;
        EXPECT_EQ(profile.note.has_value(), c.note) << c.name;
        if (c.note) {
            EXPECT_EQ(profile.noteLabel, "About the serial number") << c.name;
        }
        // The provenance line is always there.
        EXPECT_EQ(profile.provenance, "Read from the machine itself. Nothing here leaves this computer.") << c.name;
    }
}


// An unread serial number says it could not be read; one the firmware does
// not give has no row; neither is an empty box.
TEST(MachineProfileSheet, ASerialNumberThatCouldNotBeReadSaysSo) {
    struct Case {
        const char* name;
        std::function<void(test::TempFolder&)> make;
        std::vector<std::string> rows;  // id=value|detail
    };
    const std::vector<Case> cases = {
        {"readable", [](test::TempFolder& at) { at.write("sys/class/dmi/id/product_serial", "PF3ABCDE\n"); },
         {"serial=PF3ABCDE|What support will ask for", "model=ThinkPad X1|How software recognises this computer"}},
        {"none given", [](test::TempFolder& at) { at.write("sys/class/dmi/id/product_serial", "  \n"); },
         {"model=ThinkPad X1|How software recognises this computer"}},
        {"no such file", [](test::TempFolder&) {}, {"model=ThinkPad X1|How software recognises this computer"}},
        // A reading that fails (here: a folder where the file should be).
        {"unreadable", [](test::TempFolder& at) { at.mkdir("sys/class/dmi/id/product_serial"); },
         {"serial=Couldn't be read|What support will ask for",
          "model=ThinkPad X1|How software recognises this computer"}},
    };
    for (const auto& c : cases) {
        test::TempFolder machine;
        machine.write("sys/class/dmi/id/product_name", "ThinkPad X1\n");
        c.make(machine);
        const auto profile =
            MachineProfileContent::of(VitalsSnapshot::empty(), MachineIdentity::read(machine.path()), en);
        std::vector<std::string> rows;
        for (const auto& r : profile.identity) {
            EXPECT_FALSE(r.value.value_or("").empty()) << c.name << ": " << r.id;
            rows.push_back(r.id + "=" + r.value.value_or("") + "|" + r.detail.value_or(""));
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    // Not permitted (the kernel lets only root read it): said with why.
    MachineIdentity refused{std::nullopt, std::nullopt, "ThinkPad X1", Outcome::refusedBy(Refusal::notPermitted)};
    const auto profile = MachineProfileContent::of(VitalsSnapshot::empty(), refused, en);
    ASSERT_EQ(profile.identity.size(), 2u);
    EXPECT_EQ(profile.identity[0].value, "Couldn't be read");
    EXPECT_EQ(profile.identity[0].detail, "Reading it isn't permitted here.");
}

}  // namespace
}  // namespace metricSheetContentTest
}  // namespace vantry
