#include "apps/services/AppsState.h"
#include "devices/services/DevicesState.h"
#include "model/AppDefaults.h"
#include "model/services/MemoryState.h"
#include "network/services/NetworkTabState.h"
#include "overview/OverviewTestCalendar.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "platform/PreferenceDomain.h"
#include "support/TestEnvironment.h"
#include "system/services/VitalsState.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vantry {
namespace overviewRefreshTest {
namespace {

using namespace std::chrono;
using W = BentoWidget;

struct RefreshTest : ::testing::Test {
    RefreshTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        PreferenceDomain::standard()->removeAll();
    }
    ~RefreshTest() override {
        AppDefaults::store().removeAll();
        PreferenceDomain::standard()->removeAll();
    }

    test::LocaleScope locale{"en_US"};
    Date now = test::local(*test::calendarIn("Europe/Berlin"), 2026, 12, 18, 15);
    VitalsState vitals;
    MemoryState memory;
    OverviewState overview;
    OverviewCardsState cards;
    DevicesState devices;
    OverviewBoardState state;

    std::unique_ptr<OverviewRefresh> make(bool devicesSource = false) {
        OverviewSources sources;
        sources.vitals = &vitals;
        sources.memory = &memory;
        sources.overview = &overview;
        sources.cards = &cards;
        sources.devices = &devices;
        sources.devicesSource = devicesSource;
        sources.clock = [this] { return now; };
        sources.calendar = [] { return test::calendarIn("Europe/Berlin"); };
        sources.tileLookups.apps = [](std::int32_t) { return std::nullopt; };
        return std::make_unique<OverviewRefresh>(state, std::move(sources));
    }

    // Sources with nothing attached whose clock counts the refreshes.
    OverviewSources counting(int& refreshes) const {
        OverviewSources sources;
        sources.clock = [this, &refreshes] {
            ++refreshes;
            return now;
        };
        sources.calendar = [] { return test::calendarIn("Europe/Berlin"); };
        sources.tileLookups.apps = [](std::int32_t) { return std::nullopt; };
        return sources;
    }

    const BentoSlot& slot(W widget) const { return state.widgetSlots().at(static_cast<std::size_t>(widget)); }
};

// Torn down in another order (a window's parts, the app quitting): once any
// source has gone the refresh reads nothing more, whatever is still queued.
TEST_F(RefreshTest, ASourceGoneEndsTheRefreshes) {
    for (const char* gone : {"vitals", "memory", "devices"}) {
        SCOPED_TRACE(gone);
        auto ownVitals = std::make_unique<VitalsState>();
        auto ownMemory = std::make_unique<MemoryState>();
        auto ownDevices = std::make_unique<DevicesState>();
        OverviewSources sources;
        sources.vitals = ownVitals.get();
        sources.memory = ownMemory.get();
        sources.devices = ownDevices.get();
        sources.devicesSource = true;
        int refreshes = 0;
        sources.clock = [this, &refreshes] {
            ++refreshes;
            return now;
        };
        sources.calendar = [] { return test::calendarIn("Europe/Berlin"); };
        sources.tileLookups.apps = [](std::int32_t) { return std::nullopt; };
        auto refresh = std::make_unique<OverviewRefresh>(state, std::move(sources));
        refresh->requestRefresh();
        QTest::qWait(20);
        ASSERT_EQ(refreshes, 1);
        refresh->requestRefresh();  // queued, then a source goes before it runs
        if (std::string(gone) == "vitals") ownVitals.reset();
        if (std::string(gone) == "memory") ownMemory.reset();
        if (std::string(gone) == "devices") ownDevices.reset();
        QTest::qWait(20);
        refresh->requestReadingRefresh();
        refresh->refreshNow();
        QTest::qWait(200);
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(RefreshTest, ChangesInOneTurnAreJoinedIntoOneRefresh) {
    auto refresh = make();
    QSignalSpy rows(&state, &OverviewBoardState::rowsChanged);
    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.diskTotalGB = 500;
    sample.diskFreeGB = 20;
    vitals.setNow(sample);
    Snapshot picture;
    picture.totalGB = 16;
    picture.pressureLevel = MemoryPressureLevel::warn;
    memory.setSnapshot(picture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.count() > 0; }, 5'000));
    QTest::qWait(50);
    EXPECT_EQ(rows.count(), 1);
    // Storage and speed read; the sleep row waits for the power log; no
    // battery on this sample; no devices source here, so no devices row.
    std::vector<MetricDomain> ids;
    for (const auto& s : state.rows().shown) ids.push_back(s.id());
    EXPECT_EQ(ids, (std::vector{MetricDomain::storage, MetricDomain::sleep, MetricDomain::speed}));
    EXPECT_EQ(state.concerns(), (std::vector{RowConcern::trouble("space has almost run out"),
                                             RowConcern::trouble("it is starting to feel slow")}));
    EXPECT_EQ(slot(W::devices).kind, BentoSlot::Kind::unavailable);
}

// Every refresh and every opened metric card reads the calendar; making one
// costs more than several of the board's cards, so it is made once.
TEST_F(RefreshTest, TheRefreshesAndTheMetricCardsShareOneCalendar) {
    int refreshes = 0;
    int calendars = 0;
    OverviewSources sources = counting(refreshes);
    sources.calendar = [&calendars] {
        ++calendars;
        return test::calendarIn("Europe/Berlin");
    };
    sources.cards = &cards;
    OverviewRefresh refresh(state, std::move(sources));
    EXPECT_EQ(calendars, 0);
    for (int tick = 0; tick < 5; ++tick) refresh.refreshNow();
    (void)state.tiles();
    EXPECT_EQ(refreshes, 6);
    EXPECT_EQ(calendars, 1);
    EXPECT_FALSE(state.widgetSlots().empty());  // the refreshes built the board
}

TEST_F(RefreshTest, OfTheNetworkStateOnlyItsTrafficAsksForARefresh) {
    NetworkTabState network;
    int refreshes = 0;
    OverviewSources sources = counting(refreshes);
    sources.network = &network;
    OverviewRefresh refresh(state, std::move(sources));

    // What a socket refresh and a usage refresh write besides the traffic.
    NetworkSocket socket;
    socket.id = "9:*:80:listening";
    network.setScanning(true);
    network.setSockets({socket});
    network.setUnixSockets({{"/run/a.sock", "/run/a.sock", "a", 9}});
    network.setDnsNames({{"198.51.100.4", "mx.example"}});
    network.setScanning(false);
    network.setUsageScanning(true);
    network.setUsageScanning(false);
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 0);

    AppBandwidth app;
    app.id = "a";
    app.downBps = 5;
    network.setUsage({app});
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes == 1; }, 5'000));
    EXPECT_EQ(refresh.inputs(now).tiles.usage.size(), 1u);
}

TEST_F(RefreshTest, OfTheAppsStateOnlyWhatTheBoardReadsAsksForARefresh) {
    struct Case {
        std::string name;
        std::function<void(AppsState&)> write;
        bool refreshes;
    };
    const std::vector<Case> cases{
        {"installed",
         [](AppsState& apps) {
             apps.setInstalled({InstalledApp("id", "Example", "/Applications/Example.app", "org.example", "1.0", 10, 20,
                                             {}, std::nullopt, std::nullopt, false, false, "Example Corp", false,
                                             std::nullopt)});
         },
         true},
        {"startup read", [](AppsState& apps) { apps.setStartupScanned(true); }, true},
        {"startup reading", [](AppsState& apps) { apps.setStartupScanning(true); }, true},
        {"footprints", [](AppsState& apps) { apps.setFootprint("a", AppFootprint{}); }, false},
        {"footprint scanning", [](AppsState& apps) { apps.setFootprintScanning({"a"}); }, false},
        {"identities", [](AppsState& apps) { apps.setInstalledIdentities({"a"}); }, false},
        {"scanning", [](AppsState& apps) { apps.setScanning(true); }, false},
        {"ledger", [](AppsState& apps) { apps.setLedgerRead(true); }, false},
        {"departed", [](AppsState& apps) { apps.setDeparted({AppLedgerRecord{}}); }, false},
        {"updates", [](AppsState& apps) { apps.setUpdates({AppUpdate{}}); }, false},
        {"background services", [](AppsState& apps) { apps.setBackgroundServices({StartupItem{}}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppsState apps;
        int refreshes = 0;
        OverviewSources sources = counting(refreshes);
        sources.apps = &apps;
        OverviewRefresh refresh(state, std::move(sources));
        c.write(apps);
        QTest::qWait(30);
        EXPECT_EQ(refreshes, c.refreshes ? 1 : 0);
    }
}

// The vitals, the memory and the traffic of one tick come back from their
// threads in separate turns: they are drawn once, all of them. A change of
// another state is drawn at the next turn, without that wait.
TEST_F(RefreshTest, TheReadingsOfOneTickAreJoinedAcrossTurnsAndOtherChangesDoNotWait) {
    NetworkTabState network;
    int refreshes = 0;
    OverviewSources sources = counting(refreshes);
    sources.vitals = &vitals;
    sources.memory = &memory;
    sources.network = &network;
    sources.overview = &overview;
    // Long enough that no turn of a busy machine outlasts it.
    sources.readingJoin = seconds(3);
    OverviewRefresh refresh(state, std::move(sources));

    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.diskTotalGB = 500;
    sample.diskFreeGB = 20;
    vitals.setNow(sample);
    QCoreApplication::processEvents();
    Snapshot picture;
    picture.totalGB = 16;
    picture.pressureLevel = MemoryPressureLevel::warn;
    memory.setSnapshot(picture);
    QCoreApplication::processEvents();
    AppBandwidth app;
    app.id = "a";
    app.downBps = 5;
    network.setUsage({app});
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes > 0; }, 10'000));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(state.concerns(), (std::vector{RowConcern::trouble("space has almost run out"),
                                             RowConcern::trouble("it is starting to feel slow")}));

    // A reading waits; the overview's own change that follows cuts the wait short.
    vitals.setNow(VitalsSnapshot::empty(now));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
    overview.setReadAt(now);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 2);
}

// Behind a closed window the board is not drawn at every reading; the view
// asks once it shows, and the refresh then reads the newest values.
TEST_F(RefreshTest, WhileTheBoardIsOffScreenChangesAskForNothing) {
    int refreshes = 0;
    bool shown = false;
    OverviewSources sources = counting(refreshes);
    sources.vitals = &vitals;
    sources.overview = &overview;
    sources.shown = [&shown] { return shown; };
    sources.readingJoin = milliseconds(0);
    OverviewRefresh refresh(state, std::move(sources));

    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.diskTotalGB = 500;
    sample.diskFreeGB = 300;
    vitals.setNow(sample);
    overview.setReadAt(now);
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 0);

    sample.diskFreeGB = 20;
    vitals.setNow(sample);
    shown = true;
    refresh.requestRefresh();  // what the view's show asks
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes == 1; }, 5'000));
    EXPECT_EQ(state.concerns(), (std::vector{RowConcern::trouble("space has almost run out")}));
    vitals.setNow(VitalsSnapshot::empty(now));
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes == 2; }, 5'000));
}

TEST_F(RefreshTest, TheBoardKeepsItsSessionAndRecordsWhatItLearned) {
    auto refresh = make(true);
    refresh->refreshNow();
    EXPECT_EQ(slot(W::devices).kind, BentoSlot::Kind::waiting);
    // The first drawing decides the absent widgets; they are known answered from now on.
    EXPECT_TRUE(cards.bentoSession().decidedAbsent.contains(W::iCloud));
    EXPECT_TRUE(cards.arrangement().widgetsKnown.answered.contains(W::iCloud));
    EXPECT_TRUE(cards.arrangement().widgetsKnown.applicable.contains(W::thisMac));

    overview.setTrash(BenchFolder{3'000'000'000, 4});
    overview.setBinReadAt(now);
    EXPECT_FALSE(cards.arrangement().widgetsKnown.applicable.contains(W::bin));
    refresh->refreshNow();
    const auto& board = state.board();
    EXPECT_TRUE(std::any_of(board.cards.begin(), board.cards.end(), [](const BentoCard& c) { return c.widget == W::bin; }));
    // A widget first answered by a later refresh is recorded then too.
    EXPECT_TRUE(cards.arrangement().widgetsKnown.applicable.contains(W::bin));

    refresh->resetSession();
    EXPECT_TRUE(cards.bentoSession().decidedAbsent.empty());
}

TEST_F(RefreshTest, AStaleReceiptWakesTheBoard) {
    auto refresh = make();
    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.bootTime = now - hours(24 * 3);
    vitals.setNow(sample);
    VitalsHistory history;
    history.health = {90};
    vitals.setHistory(history);
    cards.stamp(ActReceipt{"Restarted", {}}, W::restart, now - seconds(89));
    refresh->refreshNow();
    EXPECT_TRUE(slot(W::restart).card->reading.isGain);
    now += seconds(2);  // the receipt is 91 s old: the uptime card returns on the wake-up
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot(W::restart).card->reading.isGain; }, 10'000));
    EXPECT_EQ(slot(W::restart).card->content->as<AlmanacContent>()->headline, "Restarted 3 days ago");
}

// The rows, tiles and board read the larger readings from one value, the
// states' own: a refresh makes no copy of them per reader.
TEST_F(RefreshTest, RowsTilesAndBoardShareOneValueOfEachLargerReading) {
    auto refresh = make(true);
    VitalsHistory history;
    history.netDown = {1, 2, 3};
    vitals.setHistory(history);
    devices.setBluetoothDevices({BluetoothDevice{}});
    const OverviewInputs in = refresh->inputs(now);
    EXPECT_EQ(&in.tiles.history.get(), &vitals.history());
    EXPECT_EQ(&in.board.history.get(), &vitals.history());
    EXPECT_EQ(&in.rows.bluetooth.get(), &devices.bluetoothDevices());
    EXPECT_EQ(&in.tiles.bluetooth.get(), &devices.bluetoothDevices());
    EXPECT_EQ(&in.tiles.wifiTrail.get(), &overview.wifiTrail());
    EXPECT_EQ(&in.board.wifiTrail.get(), &overview.wifiTrail());
    EXPECT_EQ(&in.board.pendingUpdates.get(), &overview.pendingUpdates());
    EXPECT_EQ(&in.board.storageHistory.get(), &overview.storageHistory());
    EXPECT_EQ(&in.rows.baselines.get(), &overview.baselines());
    EXPECT_EQ(in.board.history->netDown, history.netDown);
}

// One refresh finds the 28-day window once and judges every row by it: each
// row stands against its own reading's days (old days outside the window
// count for none), as a row built alone from those days does, and the space
// card learns exactly while the storage row does.
TEST_F(RefreshTest, EachRowStandsAgainstItsOwnDaysWithinTheWindow) {
    auto refresh = make();
    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.diskTotalGB = 100;
    sample.diskFreeGB = 20;                                // used 0.8
    sample.battery = BatteryInfo{90, false, false, 300};  // concern 0.1
    vitals.setNow(sample);
    VitalsHistory history;
    history.health = {90};
    vitals.setHistory(history);
    Snapshot memory;
    memory.totalGB = 16;
    memory.pressureLevel = MemoryPressureLevel::normal;  // concern 0.15
    this->memory.setSnapshot(memory);
    auto days = [&](int count, double concern, int daysAgo) {
        std::vector<BaselineDay> out;
        for (int d = 0; d < count; ++d) out.push_back({now - hours(24 * (d + daysAgo)), concern + 0.01 * d});
        return out;
    };
    OverviewBaselines::Table table;
    table["storage"] = days(10, 0.4, 1);                 // 0.8 is above the band: worse
    table["speed"] = days(10, 0.5, 1);                   // 0.15 is below: better
    table["battery"] = days(3, 0.5, 1);                  // three days within the window: learning
    for (const auto& old : days(20, 0.5, 40)) table["battery"].push_back(old);
    overview.setBaselines(table);
    cards.setHidden({});  // the battery row shows too
    refresh->refreshNow();

    const auto calendar = test::calendarIn("Europe/Berlin");
    auto standingOf = [&](MetricDomain domain) {
        for (const auto& slot : state.rows().shown)
            if (const auto* row = slot.ready(); row && row->domain == domain)
                return std::get<UsualReading>(row->instrument.kind).standing;
        ADD_FAILURE() << "no row " << static_cast<int>(domain);
        return Usual::Standing{};
    };
    EXPECT_EQ(standingOf(MetricDomain::storage), Usual::Standing::worse());
    EXPECT_EQ(standingOf(MetricDomain::speed), Usual::Standing::better());
    EXPECT_EQ(standingOf(MetricDomain::battery), Usual::Standing::learning(3));
    for (const auto& slot : state.rows().shown) {
        const auto* row = slot.ready();
        if (!row || row->domain != MetricDomain::storage) continue;
        EXPECT_EQ(*row, OverviewRowReadings::storageRow(20, 100, table["storage"], now, *calendar));
    }
    EXPECT_FALSE(slot(W::space).card->reading.learning);

    table["storage"] = days(6, 0.4, 1);  // six days within the window, twenty long before it
    for (const auto& old : days(20, 0.4, 40)) table["storage"].push_back(old);
    overview.setBaselines(table);
    refresh->refreshNow();
    EXPECT_EQ(standingOf(MetricDomain::storage), Usual::Standing::learning(6));
    EXPECT_TRUE(slot(W::space).card->reading.learning);
}

// The window is found once a day: past midnight the oldest day leaves it,
// and the storage row is learning again.
TEST_F(RefreshTest, TheUsualWindowMovesAtMidnight) {
    const auto berlin = test::calendarIn("Europe/Berlin");
    now = test::local(*berlin, 2026, 12, 18, 23, 58);
    auto refresh = make();
    VitalsSnapshot sample = VitalsSnapshot::empty(now);
    sample.ramGB = 16;
    sample.diskTotalGB = 100;
    sample.diskFreeGB = 50;
    vitals.setNow(sample);
    OverviewBaselines::Table table;
    table["storage"].push_back({test::local(*berlin, 2026, 11, 21, 12), 0.5});  // the window's first day
    for (int d = 1; d <= 6; ++d) table["storage"].push_back({now - hours(24 * d), 0.5});
    overview.setBaselines(table);
    auto storageStanding = [&] {
        const auto* row = state.rows().shown.front().ready();
        EXPECT_TRUE(row && row->domain == MetricDomain::storage);
        return row ? std::get<UsualReading>(row->instrument.kind).standing : Usual::Standing{};
    };
    refresh->refreshNow();
    EXPECT_EQ(storageStanding(), Usual::Standing::usual());
    now += minutes(1);  // still the 18th
    refresh->refreshNow();
    EXPECT_EQ(storageStanding(), Usual::Standing::usual());
    now += minutes(2);  // the 19th: the 21st of November has left the window
    refresh->refreshNow();
    EXPECT_EQ(storageStanding(), Usual::Standing::learning(6));
    now -= hours(1);  // the clock set back to the 18th
    refresh->refreshNow();
    EXPECT_EQ(storageStanding(), Usual::Standing::usual());
}

// The session goes through the settlement and back to the cards state: a
// card drawn once stays on the board while its widget has no card, with the
// reading it was drawn with, over refreshes.
TEST_F(RefreshTest, TheSessionsLastDrawingsSurviveEachRefresh) {
    auto refresh = make();
    const Date latest = now - hours(5);
    overview.setReadAt(now);
    overview.setBackup(BackupStatus{BackupStates::Idle{latest}});
    refresh->refreshNow();
    auto backupCard = [&]() -> const BentoCard* {
        for (const auto& card : state.board().cards)
            if (card.widget == W::backup) return &card;
        return nullptr;
    };
    ASSERT_TRUE(backupCard());
    const BentoCard drawn = *backupCard();
    ASSERT_TRUE(cards.bentoSession().lastDrawn.contains(W::backup));
    EXPECT_EQ(cards.bentoSession().lastDrawn.at(W::backup), drawn);

    overview.setBackup(std::nullopt);  // no backup tool to read any more: no card of its own
    for (int i = 0; i < 3; ++i) {
        refresh->refreshNow();
        ASSERT_TRUE(backupCard()) << i;
        EXPECT_EQ(*backupCard(), drawn) << i;
        EXPECT_EQ(cards.bentoSession().lastDrawn.at(W::backup), drawn) << i;
        EXPECT_TRUE(cards.bentoSession().decidedAbsent.contains(W::iCloud)) << i;
    }
    refresh->resetSession();
    refresh->refreshNow();
    EXPECT_FALSE(backupCard());
}

}  // namespace
}  // namespace overviewRefreshTest
}  // namespace vantry
