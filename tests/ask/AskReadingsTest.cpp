/*
 * Builds inputs, mostly by changing a few fields of calmMachine(), and checks the list that
 * AskReadings::readings() makes of them: which ids appear, in what order, and how value, unit,
 * detail, tone and route come out. A reading whose measurement is missing is left out, not shown
 * empty, so the tests look readings up with find() and take null to mean absent. Many expected
 * sizes, rates and temperatures go through the formatting functions, which pins the number chosen
 * and not its notation. The last two tests cover what is done with the readings: putting attention
 * first, and writing the digest.
 */
#include "AskFixtures.h"

#include "ui/SymbolTable.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace askReadingsTest {
namespace {

using test::calmMachine;

using test::readingIds;

// The pointer leads into the caller's vector, so it holds only until that vector is reassigned or
// destroyed; the tests call find() again after each new list. If two readings shared an id, the
// first would be returned.
const AskReading* find(const std::vector<AskReading>& readings, const std::string& id) {
    const auto found = std::find_if(readings.begin(), readings.end(), [&](const AskReading& r) { return r.id == id; });
    return found == readings.end() ? nullptr : &*found;
}

// The whole list is compared, so a reading added, dropped or moved fails here. Startup and network
// readings do not occur on this machine; the tests further down supply their inputs.
TEST(AskReadingsTest, ACalmMachineReadsDomainByDomainInOrder) {
    const auto readings = AskReadings::readings(calmMachine());
    EXPECT_EQ(readingIds(readings),
              (std::vector<std::string>{"memory.pressure", "memory.inUse", "memory.swap", "memory.holder1",
                                        "processor.busy", "processor.load", "processor.busiest1", "storage.free",
                                        "storage.reclaimable", "power.level", "cooling.fan", "cooling.processor",
                                        "hardware.machine", "hardware.chip", "hardware.memoryInstalled",
                                        "hardware.system"}));
    EXPECT_TRUE(std::none_of(readings.begin(), readings.end(),
                             [](const AskReading& r) { return r.tone == AskTone::attention; }));
}

// Value and unit are separate fields. The unit is empty where the formatter's text stands as the
// whole value, as for storage.free, and where there is no unit, as for processor.load.
TEST(AskReadingsTest, ValuesUnitsAndDetailsAreWrittenByTheirRules) {
    const auto readings = AskReadings::readings(calmMachine());
    struct Row {
        std::string id, value, unit, detail;
        // Empty for a reading that leads to no section, as in the four hardware rows.
        std::optional<DesktopSection> route;
    };
    const std::vector<Row> rows{
        {"memory.pressure", "Normal", "", "Comfortable", DesktopSection::dashboard},
        {"memory.inUse", "12", "GB", "Of " + formatSizeGB(16) + " installed", DesktopSection::dashboard},
        {"memory.swap", "2.5", "GB", "Steady", DesktopSection::dashboard},
        {"memory.holder1", "3.24", "GB", "Running as 3 processes", DesktopSection::appsRunning},
        // Halves round away from zero; "%.1f" rounds the binary value.
        {"processor.busy", "38", "%", "Across 8 cores", DesktopSection::appsRunning},
        {"processor.load", "1.2", "", "Work waiting to run", DesktopSection::appsRunning},
        {"processor.busiest1", "41.3", "%", "Of one core's worth of work", DesktopSection::appsRunning},
        {"storage.free", formatSizeGB(120), "", "76% of the drive is used", DesktopSection::disk},
        {"power.level", "82", "%", "About 190 minutes left", DesktopSection::devices},
        {"cooling.fan", "2400", "rpm", "Moving air through the case", DesktopSection::dashboard},
        {"cooling.processor", formatTemperature(52.0), "", "Nothing slowed down", DesktopSection::dashboard},
        {"hardware.machine", "atlas", "", "What the system calls it", std::nullopt},
        {"hardware.chip", "Ryzen 7 7840U", "", "8 cores", std::nullopt},
        {"hardware.memoryInstalled", "16", "GB", "What everything running has to share", std::nullopt},
        {"hardware.system", "Debian GNU/Linux 12 (bookworm)", "", "The version running now", std::nullopt},
    };
    for (const Row& row : rows) {
        const AskReading* reading = find(readings, row.id);
        // Stops the test before a null pointer is read. The checks after it do not stop, so one
        // row can report all of its wrong fields at once.
        ASSERT_NE(reading, nullptr) << row.id;
        EXPECT_EQ(reading->value, row.value) << row.id;
        EXPECT_EQ(reading->unit, row.unit) << row.id;
        EXPECT_EQ(reading->detail, row.detail) << row.id;
        EXPECT_EQ(reading->route, row.route) << row.id;
    }
    EXPECT_EQ(find(readings, "hardware.system")->title, "System");
    EXPECT_EQ(find(readings, "hardware.machine")->title, "This Computer");
}

// Each case takes away or changes one input. `absent` shows that the reading is gone, and
// `present` that its neighbours did not go with it.
TEST(AskReadingsTest, MissingMeasurementsDropTheirReadings) {
    struct Case {
        const char* name;
        std::function<void(AskReadingInputs&)> change;
        std::vector<std::string> present, absent;
    };
    RankedApp app;
    app.name = "Editor";
    // What counts as missing depends on the field: zero for the memory total, the swap and the
    // drive, an empty optional for the processor, the battery and the fan, and an empty string for
    // the computer's name. Two cases are limits and not gaps: of five memory holders only two are
    // listed, and 0.09 GB to free is too little to mention.
    const std::vector<Case> cases{
        {"no memory sample yet", [](AskReadingInputs& in) { in.memory.totalGB = 0; }, {"processor.busy"},
         {"memory.pressure", "memory.inUse", "memory.holder1"}},
        {"no swap", [](AskReadingInputs& in) { in.memory.swapUsedGB = 0; }, {"memory.inUse"}, {"memory.swap"}},
        {"five holders", [app](AskReadingInputs& in) { in.rankings.topAppsByMemory.assign(5, app); },
         {"memory.holder1", "memory.holder2"}, {"memory.holder3"}},
        {"no processor sample", [](AskReadingInputs& in) { in.vitals.cpuPct.reset(); },
         {"processor.load", "processor.busiest1"}, {"processor.busy"}},
        {"almost nothing to free", [](AskReadingInputs& in) { in.cleanableGB = 0.09; }, {"storage.free"},
         {"storage.reclaimable"}},
        {"no drive", [](AskReadingInputs& in) { in.vitals.diskTotalGB = 0; }, {}, {"storage.free", "storage.reclaimable"}},
        {"no battery", [](AskReadingInputs& in) { in.vitals.battery.reset(); }, {}, {"power.level"}},
        {"fan without a speed", [](AskReadingInputs& in) { in.vitals.fanRPM.reset(); }, {"cooling.processor"},
         {"cooling.fan"}},
        {"no name", [](AskReadingInputs& in) { in.computerName.clear(); }, {"hardware.chip"}, {"hardware.machine"}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the changes do not add up.
        AskReadingInputs in = calmMachine();
        c.change(in);
        const auto readings = AskReadings::readings(in);
        for (const auto& id : c.present) EXPECT_NE(find(readings, id), nullptr) << c.name << ": " << id;
        for (const auto& id : c.absent) EXPECT_EQ(find(readings, id), nullptr) << c.name << ": " << id;
    }
}

// Stands on each limit and then steps over it. 0.1 GB is enough for storage.reclaimable, where
// 0.09 in the test above was not; a swap rate of exactly 1.0 still reads as steady, and 1.01 as
// growing.
TEST(AskReadingsTest, EdgesOfTheThresholds) {
    AskReadingInputs in = calmMachine();
    in.cleanableGB = 0.1;
    in.swapRateMBs = 1.0;
    auto readings = AskReadings::readings(in);
    ASSERT_NE(find(readings, "storage.reclaimable"), nullptr);
    EXPECT_EQ(find(readings, "storage.reclaimable")->value, formatSizeGB(0.1));
    EXPECT_EQ(find(readings, "memory.swap")->detail, "Steady");
    in.swapRateMBs = 1.01;
    // Relies on calmMachine() having a battery. Charging replaces the minutes left in the detail.
    in.vitals.battery->charging = true;
    readings = AskReadings::readings(in);
    EXPECT_EQ(find(readings, "memory.swap")->detail, "Still growing");
    EXPECT_EQ(find(readings, "power.level")->detail, "Charging");
}

TEST(AskReadingsTest, StartupCountsItemsOrphansAndRunningServices) {
    AskReadingInputs in = calmMachine();
    // A default item is not an orphan, so the first list reads as all still installed.
    BTMItem item;
    in.startupItems = {item};
    auto readings = AskReadings::readings(in);
    // One item takes the singular unit; the list of three below takes the plural.
    EXPECT_EQ(find(readings, "startup.openAtLogin")->unit, "item");
    EXPECT_EQ(find(readings, "startup.openAtLogin")->detail, "All still installed");
    EXPECT_EQ(find(readings, "startup.background"), nullptr);

    BTMItem orphan;
    orphan.isOrphan = true;
    // Orphans stay in the total: three items give the value 3, and the two orphans among them are
    // counted again in the detail.
    in.startupItems = {item, orphan, orphan};
    readings = AskReadings::readings(in);
    EXPECT_EQ(find(readings, "startup.openAtLogin")->value, "3");
    EXPECT_EQ(find(readings, "startup.openAtLogin")->unit, "items");
    EXPECT_EQ(find(readings, "startup.openAtLogin")->detail, "2 point at software you removed");

    in.startupItems.clear();
    // One service that is not running. The reading appears because the list is not empty, while
    // its value counts just the running ones, hence "0".
    in.backgroundServices = {StartupItem{}};
    readings = AskReadings::readings(in);
    EXPECT_EQ(find(readings, "startup.openAtLogin"), nullptr);
    ASSERT_NE(find(readings, "startup.background"), nullptr);
    EXPECT_EQ(find(readings, "startup.background")->value, "0");
    EXPECT_EQ(find(readings, "startup.background")->unit, "running");
}

// Units step by 1000, not 1024, and change exactly at the step: 1000 is already 1 kB/s and
// 1,000,000 is 1 MB/s. The fraction of 999.9 is cut, since rounding would give 1000 bytes/s;
// 999,499 is 999.499 thousand and stays at 999 kB/s.
TEST(AskReadingsTest, DownloadRatesPickTheirUnit) {
    const std::vector<std::tuple<double, std::string, std::string>> cases{
        {999.9, formatNumber(999, 0), "bytes/s"},
        {1000, formatNumber(1, 0), "kB/s"},
        {999'499, formatNumber(999, 0), "kB/s"},
        {1'000'000, formatNumber(1, 0), "MB/s"},
    };
    for (const auto& [rate, value, unit] : cases) {
        AskReadingInputs in = calmMachine();
        in.vitals.netDownBps = rate;
        const auto readings = AskReadings::readings(in);
        const AskReading* found = find(readings, "network.rate");
        ASSERT_NE(found, nullptr) << rate;
        EXPECT_EQ(found->value, value) << rate;
        EXPECT_EQ(found->unit, unit) << rate;
    }
}

// The flag takes away only the route: all three network readings have to be there in both passes,
// with the same values.
TEST(AskReadingsTest, NetworkReadingsLoseTheirRouteWhileTheFlagIsOff) {
    AskReadingInputs in = calmMachine();
    // Has no traffic, so it is not counted as talking: two apps in the list give the value 1.
    AppBandwidth idle;
    idle.name = "Idle";
    AppBandwidth busy;
    busy.name = "Thunderbird";
    busy.downBps = 10;
    in.usage = {idle, busy};
    NetworkSocket listening;
    listening.state = NetworkState::listening;
    NetworkSocket established;
    established.state = NetworkState::established;
    // Two sockets in different states, of which one counts, as the singular "port" below shows.
    in.sockets = {listening, established};
    in.vitals.netUpBps = 5;
    for (const bool on : {true, false}) {
        // The set is built anew in each pass, so no other feature flag is on in either.
        in.features = on ? std::set{FeatureFlag::network} : std::set<FeatureFlag>{};
        const auto readings = AskReadings::readings(in);
        for (const char* id : {"network.talking", "network.rate", "network.ports"}) {
            const AskReading* found = find(readings, id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(found->route, on ? std::optional(DesktopSection::network) : std::nullopt) << id;
        }
        // The unit is singular for one app, and the detail names the app with traffic, although
        // the idle one comes first in the list.
        EXPECT_EQ(find(readings, "network.talking")->value, "1");
        EXPECT_EQ(find(readings, "network.talking")->unit, "app");
        EXPECT_EQ(find(readings, "network.talking")->detail, "Busiest is Thunderbird");
        EXPECT_EQ(find(readings, "network.ports")->unit, "port");
    }
}

TEST(AskReadingsTest, TheScoreDecidesAttentionExceptForPressure) {
    // This swap figure is not the one the reading shows. Setting memory.swapUsedGB to zero drops
    // memory.swap, as tested above, while vitals.swapGB feeds the score that sets the tone.
    AskReadingInputs in = calmMachine();
    in.vitals.swapGB = 8;  // the whole swap term: the dominant cause
    auto readings = AskReadings::readings(in);
    EXPECT_EQ(find(readings, "memory.swap")->tone, AskTone::attention);
    // Pressure keeps its tone when swap is to blame; it turns only with memory.health, as the
    // second half shows.
    EXPECT_EQ(find(readings, "memory.pressure")->tone, AskTone::neutral);

    in = calmMachine();
    in.memory.health = Health::backingUp;
    // Heat is set together with the memory's health, so two readings call for attention at once,
    // each with its own detail.
    in.vitals.cpuTempC = 99;
    readings = AskReadings::readings(in);
    EXPECT_EQ(find(readings, "memory.pressure")->tone, AskTone::attention);
    EXPECT_EQ(find(readings, "memory.pressure")->detail, "Leaning on the disk");
    EXPECT_EQ(find(readings, "cooling.processor")->tone, AskTone::attention);
    EXPECT_EQ(find(readings, "cooling.processor")->detail, "Hot enough to slow down");
}

// Fills in what calmMachine() leaves out, startup items, services, app traffic and sockets, so
// that readings of each domain are made and have their symbols looked up.
TEST(AskReadingsTest, EveryReadingsSymbolIsOneTheTilesCanDraw) {
    AskReadingInputs in = calmMachine();
    in.startupItems = {BTMItem{}};
    in.backgroundServices = {StartupItem{}};
    in.usage = {AppBandwidth{.name = "Mail", .downBps = 5}};
    in.sockets = {NetworkSocket{}};
    in.vitals.netDownBps = 10;
    in.vitals.battery->healthPct = 90;
    in.vitals.battery->powerW = 20;
    const auto readings = AskReadings::readings(in);
    std::set<AskDomain> domains;
    for (const AskReading& reading : readings) {
        domains.insert(reading.domain);
        EXPECT_NE(findSymbol(reading.symbol), nullptr) << reading.id << ": " << reading.symbol;
    }
    // The loop sees only readings that were made. This count catches a domain that gave none and
    // whose symbols would otherwise go unchecked.
    EXPECT_EQ(domains.size(), kAllAskDomains.size());
}

// The cut comes after the reordering. From a, b, c, d with b and d marked for attention the order
// becomes b, d, a, c; a limit of 3 drops c, a limit of 0 gives an empty list, and a limit beyond
// the size gives all four.
TEST(AskReadingsTest, AttentionFirstKeepsEachGroupsOrderAndCuts) {
    const std::vector<AskReading> list{
        test::reading("a", AskDomain::memory, "1"), test::reading("b", AskDomain::storage, "2", "", "", AskTone::attention),
        test::reading("c", AskDomain::power, "3"), test::reading("d", AskDomain::cooling, "4", "", "", AskTone::attention)};
    EXPECT_EQ(readingIds(AskReadings::attentionFirst(list, 0)), std::vector<std::string>{});
    EXPECT_EQ(readingIds(AskReadings::attentionFirst(list, 3)), (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_EQ(readingIds(AskReadings::attentionFirst(list, 10)), (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST(AskReadingsTest, TheDigestWritesOneLinePerReading) {
    AskReadingInputs in = calmMachine();
    // The first two readings in list order, joined by a line break with none at the end. Where a
    // reading has no unit, as with pressure, no gap is left before the dot.
    EXPECT_EQ(AskReadings::digest(in, 2),
              "Memory pressure is Normal \u00B7 Comfortable\nMemory in use is 12 GB \u00B7 Of " + formatSizeGB(16) +
                  " installed");
    // Inputs with nothing measured give an empty digest, not lines with blanks in them.
    EXPECT_EQ(AskReadings::digest(AskReadingInputs{}, 4), "");
}

}  // namespace
}  // namespace askReadingsTest
}  // namespace vantry
