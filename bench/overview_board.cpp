// The overview's value builders over one recorded full model: the five rows,
// the fifteen metric cards and the board's seventeen slots, each built the
// way a refresh builds it. The day strip's accent lookup counts its calls to
// show the accent is asked once per holder, not once per cell; the slots are
// built again with hundreds of waiting updates; and the rows and board of
// one whole refresh, and one at rest with and without what the last kept.
#include "model/OverviewArrangement.h"
#include "overview/BentoBoard.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"

#include <benchmark/benchmark.h>

#include <unicode/calendar.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

namespace vantry::bench {
namespace {

using namespace std::chrono;

struct Model {
    Date now = system_clock::now();
    std::unique_ptr<icu::Calendar> calendar;
    OverviewRowReadings::Inputs rows;
    OverviewTiles::Inputs tiles;
    BentoInputs board;

    Model() {
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(status));
        VitalsSnapshot vitals = VitalsSnapshot::empty(now);
        vitals.ramGB = 32;
        vitals.diskTotalGB = 1000;
        vitals.diskFreeGB = 120;
        vitals.cpuTempC = 64;
        vitals.fanRPM = 2200;
        vitals.fanCount = 1;
        vitals.bootTime = now - hours(24 * 9);
        vitals.battery = BatteryInfo{55, false, false, 180};
        VitalsHistory history;
        for (int i = 0; i < 60; ++i) {
            history.memUsed.push_back(50 + 10 * std::sin(i * 0.3));
            history.netDown.push_back(400'000 + 300'000 * std::sin(i * 0.5));
            history.netUp.push_back(30'000);
            history.tempC.push_back(60 + i % 7);
            history.fanRPM.push_back(2000 + i * 5);
            history.health.push_back(90);
        }
        std::vector<AwakeHour> day;
        for (int h = 0; h < 24; ++h) day.push_back({h, 0.8, {{"/a/Player.app", "Player", 0.5}}, h < 16});
        Snapshot memory;
        memory.totalGB = 32;
        memory.swapUsedGB = 1;
        memory.pressureLevel = MemoryPressureLevel::normal;
        OverviewBaselines::Table baselines;
        for (const char* id : {"storage", "speed", "battery"}) {
            for (int d = 30; d >= 1; --d) baselines[id].push_back({now - hours(24 * d), 0.2 + 0.01 * (d % 5)});
        }
        std::vector<BluetoothDevice> devices{{"k", "Keys", "", true, "keyboard", 40}, {"m", "Mouse", "", true, "mouse", 80}};

        rows.vitals = vitals;
        rows.memory = memory;
        rows.awakeReadAt = now;
        rows.awake = day;
        rows.devicesScanned = true;
        rows.bluetooth = devices;
        rows.baselines = baselines;

        tiles.vitals = vitals;
        tiles.history = history;
        tiles.memory = memory;
        tiles.devicesScanned = true;
        tiles.bluetooth = devices;
        tiles.updatesReadAt = tiles.readAt = tiles.benchReadAt = tiles.binReadAt = now;
        tiles.pendingUpdates = {{"linux-image", std::nullopt, "k", true, 90'000'000}};
        tiles.sleepHolders = std::vector<SleepAssertions::Holder>{{42, "player", "PreventUserIdleSystemSleep", 9000}};
        tiles.trash = BenchFolder{3'000'000'000, 12};
        tiles.downloads = BenchFolder{6'000'000'000, 40, 4'000'000'000, 22, {}};

        board.sampled = true;
        board.snapshot = vitals;
        board.history = history;
        board.speed.memory = memory;
        board.readAt = board.benchReadAt = board.awakeReadAt = board.updatesReadAt = board.binReadAt = now;
        board.awake = day;
        board.downloads = tiles.downloads;
        board.trash = tiles.trash;
        board.pendingUpdates = tiles.pendingUpdates;
        board.bluetooth = devices;
        board.devicesScanned = true;
        board.storageBaseline = baselines["storage"];
    }
};

void OverviewRows(benchmark::State& state) {
    Model model;
    for (auto _ : state) {
        auto slots = OverviewRowReadings::rowSlots(model.rows, model.now, *model.calendar);
        benchmark::DoNotOptimize(slots);
    }
}
BENCHMARK(OverviewRows)->Unit(benchmark::kMicrosecond);

void OverviewMetricCards(benchmark::State& state) {
    Model model;
    int accents = 0;
    OverviewTiles::Lookups lookups;
    lookups.accents = [&](const std::string&) {
        ++accents;
        return AppAccent::fitted(0.6, 0.7, 0.4);
    };
    lookups.apps = [](std::int32_t) { return std::optional<DayStrip::HolderIdentity>({"Player", "/a/Player.app"}); };
    for (auto _ : state) {
        auto slots = OverviewTiles::tileSlots(model.tiles, model.now, *model.calendar, lookups);
        benchmark::DoNotOptimize(slots);
    }
    state.counters["accents per build"] = static_cast<double>(accents) / static_cast<double>(state.iterations());
}
BENCHMARK(OverviewMetricCards)->Unit(benchmark::kMicrosecond);

void OverviewBoardSlots(benchmark::State& state) {
    Model model;
    for (auto _ : state) {
        auto slots = BentoAssembly::widgetSlots(model.board, model.now, *model.calendar, {});
        benchmark::DoNotOptimize(slots);
    }
}
BENCHMARK(OverviewBoardSlots)->Unit(benchmark::kMicrosecond);

// What one refresh builds of the rows and the board: the window found once,
// the rows and slots judged by it, the cards settled against the session the
// last refresh left (as the page keeps it while it shows) and placed.
void OverviewBoardRefresh(benchmark::State& state) {
    Model model;
    OverviewArrangement arrangement;
    arrangement.widgetOrder = defaultWidgetOrder();
    BentoSession session;
    for (auto _ : state) {
        const Usual::Window window = Usual::window(model.now, *model.calendar);
        auto rows = OverviewRowReadings::rowSlots(model.rows, window);
        auto slots = BentoAssembly::widgetSlots(model.board, model.now, *model.calendar, {}, window);
        auto board = BentoAssembly::board(
            BentoAssembly::cards(slots, BentoAssembly::pressingWidget(model.board.snapshot, model.now, *model.calendar)),
            arrangement, std::move(session));
        session = std::move(board.session);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(OverviewBoardRefresh)->Unit(benchmark::kMicrosecond);

// A refresh at rest as the page runs it at every tick: the window and the
// restart month found once a day, the traffic of the tick new, everything
// else as it was. Arg 0 builds every row and card again (as before they were
// kept), 1 keeps what did not change.
void OverviewBoardRefreshAtRest(benchmark::State& state) {
    Model model;
    const bool kept = state.range(0) != 0;
    OverviewArrangement arrangement;
    arrangement.widgetOrder = defaultWidgetOrder();
    BentoSession session;
    BentoLookups lookups;
    lookups.restartMonth = [memo = std::make_shared<RestartMonthMemo>()](std::optional<Date> boot, Date now,
                                                                         const icu::Calendar& calendar) {
        return (*memo)(boot, now, calendar);
    };
    const Usual::Window window = Usual::window(model.now, *model.calendar);
    OverviewRowReadings::Memo rowMemo;
    BentoAssembly::Memo cardMemo;
    double tick = 0;
    for (auto _ : state) {
        tick += 1;
        model.board.snapshot.netDownBps = 400'000 + 1'000 * std::fmod(tick, 50);
        auto rows = kept ? OverviewRowReadings::rowSlots(model.rows, window, rowMemo)
                         : OverviewRowReadings::rowSlots(model.rows, window);
        auto slots = kept ? BentoAssembly::widgetSlots(model.board, model.now, *model.calendar, lookups, window, cardMemo)
                          : BentoAssembly::widgetSlots(model.board, model.now, *model.calendar, lookups, window);
        const auto pressing =
            kept ? BentoAssembly::pressingWidget(model.board.snapshot, model.now, *model.calendar, lookups.restartMonth)
                 : BentoAssembly::pressingWidget(model.board.snapshot, model.now, *model.calendar);
        auto board = BentoAssembly::board(BentoAssembly::cards(slots, pressing), arrangement, std::move(session));
        session = std::move(board.session);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(OverviewBoardRefreshAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The board's slots with a distribution's usual list of waiting updates
// (hundreds after a few weeks): the updates card counts them where they lie.
void OverviewBoardSlotsWithWaitingUpdates(benchmark::State& state) {
    Model model;
    std::vector<PendingUpdate> updates;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = "package-with-a-long-name-" + std::to_string(i);
        updates.push_back({name, "1:2.3.4-5+deb12u" + std::to_string(i), name, false, std::nullopt});
    }
    model.board.pendingUpdates = std::move(updates);
    for (auto _ : state) {
        auto slots = BentoAssembly::widgetSlots(model.board, model.now, *model.calendar, {});
        benchmark::DoNotOptimize(slots);
    }
}
BENCHMARK(OverviewBoardSlotsWithWaitingUpdates)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantry::bench
