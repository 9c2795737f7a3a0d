#include "overview/OverviewTestCalendar.h"
#include "overview/OverviewTiles.h"
#include "overview/RestartMonth.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace overviewTilesTest {
namespace {

using namespace std::chrono;
using enum MetricDomain;
using Weight = MetricSubject::Weight;

struct TilesTest : ::testing::Test {
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    Date now = test::local(*calendar, 2026, 12, 18, 15);
    OverviewTiles::Lookups lookups;

    std::vector<MetricDomain> ids(const std::vector<OverviewTiles::Slot>& tiles) const {
        std::vector<MetricDomain> out;
        for (const auto& slot : tiles) out.push_back(slot.id());
        return out;
    }
    // Every reading in, with nothing to show beyond memory, network and disk.
    OverviewTiles::Inputs quiet() const {
        OverviewTiles::Inputs inputs;
        inputs.vitals.ramGB = 16;
        inputs.vitals.diskTotalGB = 500;
        inputs.vitals.diskFreeGB = 300;
        inputs.memory.totalGB = 16;
        inputs.devicesScanned = true;
        inputs.updatesReadAt = now;
        inputs.readAt = now;
        inputs.benchReadAt = now;
        inputs.binReadAt = now;
        return inputs;
    }
};

TEST_F(TilesTest, NothingArrivedYetGivesFifteenPendingSlotsInTileOrder) {
    const auto tiles = OverviewTiles::tileSlots({}, now, *calendar, lookups);
    EXPECT_EQ(ids(tiles), OverviewTiles::tileOrder());
    EXPECT_EQ(ids(tiles), (std::vector{speed, network, storage, temperature, battery, devices, restart, updates, wifi,
                                       permissions, photos, trash, downloads, sleep, backup}));
    for (const auto& slot : tiles) EXPECT_TRUE(slot.isPending());
}

TEST_F(TilesTest, OnlyTheAlwaysPresentCardsWhenNothingElseHasAnything) {
    const auto tiles = OverviewTiles::tileSlots(quiet(), now, *calendar, lookups);
    EXPECT_EQ(ids(tiles), (std::vector{speed, network, storage}));
    for (const auto& slot : tiles) EXPECT_TRUE(slot.ready());
}

TEST_F(TilesTest, PendingAndDroppedDependOnTheirOwnReadings) {
    auto inputs = quiet();
    inputs.devicesScanned = false;
    inputs.vitals.bootTime = now - hours(30);
    inputs.backup = std::nullopt;  // no backup tool on this computer
    const auto tiles = OverviewTiles::tileSlots(inputs, now, *calendar, lookups);
    EXPECT_EQ(ids(tiles), (std::vector{speed, network, storage, battery, devices, restart}));
    EXPECT_TRUE(tiles[3].isPending());
    EXPECT_TRUE(tiles[4].isPending());
    ASSERT_TRUE(tiles[5].ready());
    EXPECT_EQ(tiles[5].ready()->verdict, "Restarted yesterday");
}

TEST_F(TilesTest, TopConsumerIsTheFirstOfTheLargest) {
    auto inputs = quiet();
    ConsumerRanking::Item a, b, c;
    a.app.name = "Small";
    a.residentGB = 1;
    b.app.name = "First";
    b.residentGB = 3;
    c.app.name = "Second";
    c.residentGB = 3;
    inputs.consumers = {a, b, c};
    const auto tiles = OverviewTiles::tileSlots(inputs, now, *calendar, lookups);
    ASSERT_TRUE(tiles[0].ready() && tiles[0].ready()->subject);
    EXPECT_EQ(tiles[0].ready()->subject->name, "First");
    EXPECT_EQ(tiles[0].ready()->subject->value, "3 GB");
}

TEST_F(TilesTest, FolderCardsGetTheDiskInBytes) {
    auto inputs = quiet();
    inputs.trash = BenchFolder{10'000'000'000, 3};
    const auto tiles = OverviewTiles::tileSlots(inputs, now, *calendar, lookups);
    const auto found = std::find_if(tiles.begin(), tiles.end(), [](const auto& s) { return s.id() == trash; });
    ASSERT_NE(found, tiles.end());
    // 10 GB of a 500 GB disk.
    EXPECT_EQ(found->ready()->chart, TileChart(TileChart::Composition{0.02}));
    EXPECT_EQ(OverviewTiles::gigabytesToBytes(500), 500'000'000'000);
    EXPECT_EQ(OverviewTiles::gigabytesToBytes(std::nan("")), 0);
    EXPECT_EQ(OverviewTiles::gigabytesToBytes(1e300), 0);
}

TEST(OverviewTileTexts, RatesByTheOneByteRule) {
    test::LocaleScope locale{"en_US"};
    struct Case {
        double rate;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{0, "0 bytes/s"}, {999, "999 bytes/s"}, {1'536, "2 kB/s"},
                                           {1'572'864, "1.6 MB/s"}, {std::nan(""), "—"}}) {
        EXPECT_EQ(OverviewTiles::rateText(c.rate), c.text) << c.rate;
    }
    struct Fan {
        std::optional<int> rpm;
        bool fans;
        const char* text;
    };
    for (const auto& f : std::vector<Fan>{{4000, false, "No fan to run"}, {std::nullopt, true, "No fan to run"},
                                          {0, true, "Fan is off"}, {1999, true, "Fan is idling"},
                                          {2000, true, "Fan at half"}, {4000, true, "Fan at full"}}) {
        EXPECT_EQ(OverviewTiles::fanSentence(f.rpm, f.fans), f.text);
    }
}

TEST(OverviewTileTexts, SpeedAndNetworkVerdicts) {
    Snapshot memory;
    memory.totalGB = 16;
    memory.pressureLevel = MemoryPressureLevel::warn;
    memory.swapUsedGB = 2;
    EXPECT_EQ(OverviewTiles::speedTile(memory, {50}, std::nullopt)->verdict, "Starting to feel slow");
    memory.pressureLevel = MemoryPressureLevel::unknown;
    memory.swapUsedGB = 0;
    const auto speed = OverviewTiles::speedTile(memory, {25, 50}, std::nullopt);
    EXPECT_EQ(speed->verdict, "Plenty of room");
    EXPECT_EQ(std::get<MetricInstrument::Level>(speed->instrument.kind).points, (std::vector{4.0, 8.0}));
    EXPECT_EQ(speed->subject, std::nullopt);

    const auto idle = [](const char* name) { return AppBandwidth{name, name}; };
    auto busy = idle("Browser");
    busy.downBps = 500;
    busy.bundlePath = "/apps/Browser.app";
    auto twin = idle("Mail");
    twin.upBps = 500;
    EXPECT_EQ(OverviewTiles::networkTile({}, {}, {idle("a"), idle("b"), idle("c")}, 0, 0).verdict, "Nothing is online");
    EXPECT_EQ(OverviewTiles::networkTile({}, {}, {}, 1'000, 24).verdict, "Quiet");
    EXPECT_EQ(OverviewTiles::networkTile({}, {}, {}, 1'000, 25).verdict, "Busy right now");
    EXPECT_EQ(OverviewTiles::networkTile({}, {}, {idle("a"), busy}, 0, 0).verdict, "One app is online");
    const auto two = OverviewTiles::networkTile({}, {}, {busy, twin}, 0, 0);
    EXPECT_EQ(two.verdict, "2 apps are online");
    ASSERT_TRUE(two.subject);
    EXPECT_EQ(two.subject->name, "Browser");  // equal rates: the first
    EXPECT_EQ(two.subject->iconPath, "/apps/Browser.app");

    const auto empty = OverviewTiles::networkTile({}, {}, {}, 0, 0);
    EXPECT_EQ(std::get<MetricInstrument::Duplex>(empty.instrument.kind).ceiling, 1);
    const auto* area = empty.chart.as<TileChart::Area>();
    ASSERT_TRUE(area);
    ASSERT_EQ(area->series.size(), 2u);
    EXPECT_TRUE(area->series[0].points.empty());
    EXPECT_EQ(area->series[1].reading, "0 bytes/s");
}

TEST(OverviewTileTexts, StorageByFreeShare) {
    struct Case {
        double free;
        const char* verdict;
        Weight weight;
    };
    for (const auto& c : std::vector<Case>{{25, "Room to spare", Weight::plain},
                                           {10, "Filling up", Weight::plain},
                                           {9.99, "Nearly full", Weight::attention}}) {
        const auto tile = OverviewTiles::storageTile({}, 100 - c.free, c.free, 100);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->verdict, c.verdict);
        EXPECT_EQ(tile->subject->name, "Free space");
        EXPECT_EQ(tile->subject->weight, c.weight);
    }
    const std::vector<StorageSegment> segments{{"a", "Caches", 40}, {"b", "Empty", 0}, {"c", "Builds", 40}};
    // 85 in use beside 10 available: the 5 kept for root are neither.
    const auto tile = OverviewTiles::storageTile(segments, 85, 10, 100);
    EXPECT_EQ(std::get<MetricInstrument::Composition>(tile->instrument.kind).shares,
              (std::vector<double>{40, 40, 5, 10}));
    ASSERT_TRUE(tile->chart.as<TileChart::Composition>());
    EXPECT_DOUBLE_EQ(tile->chart.as<TileChart::Composition>()->ratio, 85.0 / 95.0);
    EXPECT_EQ(tile->subject->name, "Caches");
    const auto over = OverviewTiles::storageTile({{"a", "Huge", 120}}, 90, 10, 100);
    EXPECT_EQ(std::get<MetricInstrument::Composition>(over->instrument.kind).shares, (std::vector<double>{120, 0, 10}));
    EXPECT_FALSE(OverviewTiles::storageTile({}, 0, 10, 0));
}

TEST(OverviewTileTexts, TemperatureByChipAndHistory) {
    struct Case {
        const char* chip;
        double t;
        const char* verdict;
    };
    for (const auto& c : std::vector<Case>{{"Apple M2", 89.9, "Warm, but normal"},
                                           {"Apple M2", 90, "Hot, working hard"},
                                           {"Apple M2", 105, "Too hot, slowing down"},
                                           {"AMD Ryzen 7", 80, "Hot, working hard"}}) {
        VitalsSnapshot vitals = VitalsSnapshot::empty(Date{});
        vitals.chip = c.chip;
        vitals.cpuTempC = c.t;
        EXPECT_EQ(OverviewTiles::temperatureTile(vitals, {})->verdict, c.verdict) << c.chip << c.t;
    }
    VitalsSnapshot vitals = VitalsSnapshot::empty(Date{});
    vitals.chip = "Apple M1";
    vitals.cpuTempC = 30;
    vitals.fanCount = 1;
    vitals.fanRPM = 1200;
    VitalsHistory history;
    history.tempC = {40, 50};
    history.fanRPM = {1200};  // one point: no fan series
    const auto tile = OverviewTiles::temperatureTile(vitals, history);
    EXPECT_DOUBLE_EQ(std::get<MetricInstrument::Range>(tile->instrument.kind).fraction, -5.0 / 70);
    const auto* area = tile->chart.as<TileChart::Area>();
    ASSERT_EQ(area->series.size(), 1u);
    EXPECT_EQ(area->series[0].id, "Temperature");
    EXPECT_EQ(tile->subject->name, "Fan is idling");
    vitals.cpuTempC.reset();
    EXPECT_FALSE(OverviewTiles::temperatureTile(vitals, history));
}

TEST_F(TilesTest, AwakeCard) {
    auto inputs = quiet();
    inputs.ownPid = 500;
    EXPECT_FALSE(OverviewTiles::awakeTile(inputs, now, *calendar, lookups));  // no holder list yet

    inputs.sleepHolders = std::vector<SleepAssertions::Holder>{{12, "indexer", "BackgroundTask", 9000}};
    auto tile = OverviewTiles::awakeTile(inputs, now, *calendar, lookups);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->verdict, "Sleeping normally");
    EXPECT_EQ(tile->subject->name, "Nothing is holding it awake");

    inputs.sleepHolders = std::vector<SleepAssertions::Holder>{{500, "vantry", "PreventUserIdleSystemSleep", 600}};
    inputs.keepAwakeOn = true;
    tile = OverviewTiles::awakeTile(inputs, now, *calendar, lookups);
    EXPECT_EQ(tile->verdict, "Kept awake by you");
    EXPECT_EQ(tile->subject, (MetricSubject{std::nullopt, "Until you switch it off", "10m", Weight::link, false}));

    lookups.apps = [](std::int32_t pid) -> std::optional<DayStrip::HolderIdentity> {
        if (pid == 77) return DayStrip::HolderIdentity{"Player", "/apps/Player.app"};
        return std::nullopt;
    };
    inputs.sleepHolders = std::vector<SleepAssertions::Holder>{{77, "player", "PreventUserIdleDisplaySleep", 5400}};
    tile = OverviewTiles::awakeTile(inputs, now, *calendar, lookups);
    EXPECT_EQ(tile->verdict, "Kept awake since 1:30\u202fPM");
    EXPECT_EQ(tile->subject, (MetricSubject{"/apps/Player.app", "Player", "1h 30m", Weight::plain, false}));
    const auto& tiles = std::get<MetricInstrument::Timeline>(tile->instrument.kind).entries;
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), MetricSlot::on), 3);  // 13, 14, 15
}

TEST(OverviewTileTexts, FolderCards) {
    const std::int64_t gib = 1'073'741'824;
    EXPECT_FALSE(OverviewTiles::photosTile(BenchFolder{19'900'000'000}, 1'000'000'000'000, 0));
    EXPECT_EQ(OverviewTiles::trashTile(BenchFolder{2'000'000'000'000, 1}, 1'000'000'000'000)->chart,
              TileChart(TileChart::Composition{1}));
    BenchFolder downloads{3 * gib, 4, 2 * gib, 2, {}};
    const auto tile = OverviewTiles::downloadsTile(downloads);
    ASSERT_TRUE(tile);
    const auto* segments = tile->chart.as<TileChart::Segments>();
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->parts[0].id, "old");
    EXPECT_EQ(segments->parts[1].id, "rest");
    EXPECT_DOUBLE_EQ(segments->parts[1].share, double(gib));
    downloads.untouchedBytes.reset();
    EXPECT_EQ(OverviewTiles::downloadsTile(downloads)->chart, TileChart(TileChart::Composition{0}));
}

BatteryInfo batteryAt(double percent, bool charging = false, bool charged = false) {
    BatteryInfo b;
    b.percent = percent;
    b.charging = charging;
    b.isCharged = charged;
    return b;
}

TEST(OverviewDayTiles, BatteryVerdicts) {
    struct Case {
        BatteryInfo battery;
        std::optional<EnergyMode> mode;
        const char* verdict;
        bool low, saving;
        const char* value;
    };
    const std::vector<Case> cases{
        {batteryAt(20), std::nullopt, "Running low", true, false, "20%"},
        {batteryAt(21), std::nullopt, "Plenty of charge", false, false, "21%"},
        {batteryAt(15), EnergyMode::lowPower, "Running low", true, true, "15%"},
        {batteryAt(80, true), EnergyMode::lowPower, "Low Power Mode is on", false, true, "80%"},
        {batteryAt(100, true, true), EnergyMode::automatic, "Plugged in and full", false, false, "100%"},
        {batteryAt(45.5, true), std::nullopt, "Charging", false, false, "46%"},
        {batteryAt(130, true), std::nullopt, "Charging", false, false, "130%"},
    };
    for (const auto& c : cases) {
        const auto tile = OverviewTiles::batteryTile(c.battery, c.mode, {});
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->verdict, c.verdict) << c.battery.percent;
        const auto& ring = std::get<MetricInstrument::Rings>(tile->instrument.kind).rings.at(0);
        EXPECT_EQ(ring.low, c.low);
        EXPECT_EQ(ring.saving, c.saving);
        EXPECT_LE(ring.fraction, 1.0);  // above 100 % is drawn full
        EXPECT_EQ(tile->subject->value, c.value);
        EXPECT_EQ(tile->subject->weight, c.low ? Weight::attention : Weight::plain);
        EXPECT_TRUE(tile->subject->nameIsMeasured);
    }
    EXPECT_FALSE(OverviewTiles::batteryTile(std::nullopt, std::nullopt, {}));
    EXPECT_FALSE(OverviewTiles::batteryTile(batteryAt(std::nan("")), std::nullopt, {}));
    const auto withHistory = OverviewTiles::batteryTile(batteryAt(50), std::nullopt, {40, 120});
    const auto* area = withHistory->chart.as<TileChart::Area>();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->series[0].points, (std::vector{0.4, 1.0}));
    EXPECT_EQ(area->trend, (TrendLine{0.4, 1.0}));
}

TEST(OverviewDayTiles, Devices) {
    const auto device = [](std::string id, int level, bool connected = true, bool charging = false) {
        BluetoothDevice d;
        d.id = id;
        d.name = id;
        d.connected = connected;
        d.battery = level;
        d.charging = charging;
        return d;
    };
    // A disconnected twin is dropped before the repeat test.
    const auto tile = OverviewTiles::devicesTile({device("Pad", 5, false), device("Pad", 20), device("Pad", 10),
                                                  device("Mouse", 60)});
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->verdict, "Pad needs charging");
    EXPECT_EQ(tile->subject->value, "20%");
    EXPECT_EQ(tile->chart.as<TileChart::Rings>()->rings.size(), 2u);
    EXPECT_EQ(OverviewTiles::devicesTile({device("Pad", 21)})->verdict, "Everything is charged");
    EXPECT_EQ(OverviewTiles::devicesTile({device("Pad", 5, true, true)})->verdict, "Everything is charged");
    EXPECT_FALSE(OverviewTiles::devicesTile({device("Pad", 5, false)}));
}

TEST_F(TilesTest, RestartCard) {
    EXPECT_FALSE(OverviewTiles::restartTile(std::nullopt, now, *calendar));
    EXPECT_EQ(OverviewTiles::restartTile(now - hours(24 * 13), now, *calendar)->subject, std::nullopt);
    const auto month = OverviewTiles::restartTile(now - hours(24 * 30), now, *calendar);
    ASSERT_TRUE(month && month->subject);
    EXPECT_EQ(month->subject->weight, Weight::link);
    EXPECT_EQ(month->subject->name, *restartAdvice(30));
    const auto* cells = month->chart.as<TileChart::Month>();
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->cells.size(), 31u);
    EXPECT_EQ(cells->cells[17], Color(tokens::brand2));  // the 18th
}

TEST(OverviewDayTiles, UpdatesCard) {
    test::LocaleScope locale{"en_US"};
    PendingUpdate system{"System Update 2", std::nullopt, "sys", true, std::nullopt};
    PendingUpdate editor{"Editor", std::nullopt, "ed", false, 2'147'483'648};
    PendingUpdate zero{"Zero", std::nullopt, "z", false, 0};
    AppUpdate app;
    app.openPath = "/apps/Editor.app";
    AppUpdate again = app;
    const auto nothing = [](const std::string&) { return false; };
    const auto everything = [](const std::string&) { return true; };

    const auto single = OverviewTiles::updatesTile({system}, {}, nothing);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->verdict, "System Update 2 is waiting");
    EXPECT_EQ(single->subject->name, "Waiting to install");
    EXPECT_EQ(single->chart, TileChart());

    const auto three = OverviewTiles::updatesTile({editor, zero, system}, {app, again}, everything);
    EXPECT_EQ(three->subject->name, "3 waiting to install");
    const auto* icons = three->chart.as<TileChart::Icons>();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->paths, (std::vector<std::string>{"/System/Applications/System Settings.app", "/apps/Editor.app"}));
    EXPECT_EQ(icons->trailing, "2.15 GB");  // 2,147,483,648 bytes in decimal gigabytes
    EXPECT_EQ(OverviewTiles::updatesTile({editor, zero}, {}, nothing)->verdict, "2 updates are waiting");
    EXPECT_FALSE(OverviewTiles::updatesTile({}, {app}, everything));
}

TEST(OverviewDayTiles, WifiCard) {
    WiFiReading reading;
    reading.band = WiFiSignalBand::weak;
    reading.frequency = WiFiFrequencyBand::fiveGHz;
    EXPECT_EQ(OverviewTiles::wifiTile(reading, {-60})->chart, TileChart());
    const auto tile = OverviewTiles::wifiTile(reading, {-95, -20});
    EXPECT_EQ(tile->chart.as<TileChart::Area>()->series[0].points, (std::vector{0.0, 1.0}));
    ASSERT_TRUE(tile->subject);
    EXPECT_EQ(tile->subject->weight, Weight::attention);
    EXPECT_TRUE(tile->subject->nameIsMeasured);
    EXPECT_FALSE(OverviewTiles::wifiTile(std::nullopt, {-60, -50}));
}

TEST(OverviewDayTiles, BackupCard) {
    const Date now = Date(seconds(1'800'000'000));
    struct Case {
        std::optional<BackupStatus> status;
        std::optional<std::string> verdict;
        std::optional<std::string> value;
        Weight weight;
    };
    const std::vector<Case> cases{
        {BackupStates::Running{0.459}, "Backing up now", "46%", Weight::plain},
        {BackupStates::Running{0.454}, "Backing up now", "45%", Weight::plain},
        {BackupStates::Running{}, "Backing up now", std::nullopt, Weight::plain},
        {BackupStates::Idle{now - hours(24 * 7)}, "Last backed up 7 days ago", "7d ago", Weight::attention},
        {BackupStates::Idle{now - hours(36)}, "Last backed up yesterday", "1d ago", Weight::plain},
        {BackupStates::Idle{now + hours(5)}, "Last backed up today", "today", Weight::plain},
        {BackupStates::NotConfigured{}, "Nothing is backed up", std::nullopt, Weight::link},
        {BackupStates::Unknown{}, std::nullopt, std::nullopt, Weight::plain},
        {std::nullopt, std::nullopt, std::nullopt, Weight::plain},
    };
    for (const auto& c : cases) {
        const auto tile = OverviewTiles::backupTile(c.status, now);
        ASSERT_EQ(tile.has_value(), c.verdict.has_value());
        if (!tile) continue;
        EXPECT_EQ(tile->verdict, *c.verdict);
        EXPECT_EQ(tile->subject->value, c.value) << *c.verdict;
        EXPECT_EQ(tile->subject->weight, c.weight) << *c.verdict;
        if (const auto* gauge = std::get_if<MetricInstrument::Gauge>(&tile->instrument.kind)) {
            EXPECT_GE(gauge->fraction, 0);
            EXPECT_LE(gauge->fraction, 1);  // a date in the future is drawn full, not beyond
        }
    }
}

TEST(OverviewDayTiles, PermissionsCardNeedsFullDiskAccess) {
    const std::vector<PermissionGrant> grants{{"Recorder", "/apps/Recorder.app", PermissionGrantService::screenRecording}};
    EXPECT_FALSE(OverviewTiles::permissionsTile(grants, false));
    const auto tile = OverviewTiles::permissionsTile(grants, true);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->subject, (MetricSubject{std::nullopt, "Review who has access", std::nullopt, Weight::link, false}));
    EXPECT_EQ(tile->chart.as<TileChart::Icons>()->paths, (std::vector<std::string>{"/apps/Recorder.app"}));
}

}  // namespace
}  // namespace overviewTilesTest
}  // namespace vantry
