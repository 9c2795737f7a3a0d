// The attention digest's refresh on a busy machine: 500 installed apps (half
// unopened for over a year), 2,000 processes with 90 past readings, 50 removed
// apps with their footprints, pending updates and login items. One refresh
// reads the states, builds the tasks, observes and assembles; printed beside
// how many refreshes a minute of live use asks for (the vitals, memory and
// process jobs' and the overview pass's changes, before joining requests of
// one turn).
#include "BenchWidgetApp.h"

#include "app/PollingJobTable.h"
#include "apps/services/AppsState.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketState.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "platform/PreferenceDomain.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vantry::bench {
namespace {

const Date kNow = std::chrono::system_clock::now();

Date daysAgo(int days) { return kNow - std::chrono::hours(24 * days); }

ProcessSnapshot processes(Date at, int round) {
    std::vector<TrackedProcess> list;
    list.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        TrackedProcess p;
        p.pid = 1000 + i;
        p.startTime = 5000 + i;
        p.comm = "proc" + std::to_string(i);
        p.footprintGB = 0.01 * (i % 50) + (i == 7 ? 3.0 + 0.1 * round : 0);
        p.cpuPct = (i % 97) * 0.5 + (i == 11 ? round * 2.0 : 0);
        list.push_back(std::move(p));
    }
    return ProcessSnapshot(at, std::move(list));
}

struct World {
    VitalsState vitals;
    MemoryState memory;
    ProcessState process;
    OverviewState overview;
    AppsState apps;
    PowerState power;
    SettingsState settings;
    std::unique_ptr<DocketState> state;
    std::unique_ptr<DocketRefresh> refresh;
    std::vector<DepartedApp> departed;
    std::map<std::string, AppFootprint> footprints;

    World() {
        widgetApp();
        vitals.setNow(VitalsSnapshot{.diskFreeGB = 30, .diskTotalGB = 500});
        Snapshot reading;
        reading.pressureLevel = MemoryPressureLevel::critical;
        reading.swapUsedGB = 2.5;
        memory.setSnapshot(reading);
        auto history = std::make_shared<ProcessHistory>(90);
        for (int i = 0; i < 90; ++i) history->record(processes(kNow - std::chrono::seconds(10 * (90 - i)), i));
        process.setHistory(history);
        process.setSnapshot(processes(kNow, 90));
        overview.setBackup(BackupStatus{BackupStates::Idle{daysAgo(20)}});
        std::vector<PendingUpdate> updates;
        for (int i = 0; i < 40; ++i)
            updates.push_back({"pkg" + std::to_string(i), "1." + std::to_string(i), "pkg" + std::to_string(i), i == 0,
                               1'000'000 + i});
        overview.setPendingUpdates(updates);
        overview.setUpdatesReadAt(kNow);
        std::vector<InstalledApp> installed;
        for (int i = 0; i < 500; ++i)
            installed.emplace_back("app" + std::to_string(i), "App " + std::to_string(i),
                                   "/apps/App" + std::to_string(i) + ".app", std::nullopt, "1", 50'000'000, 1'000'000,
                                   std::vector<std::string>{}, daysAgo(i % 2 ? 400 : 30), std::nullopt, false, false,
                                   "", false, std::nullopt);
        apps.setInstalled(installed);
        std::vector<BTMItem> items;
        for (int i = 0; i < 20; ++i) {
            BTMItem item;
            item.id = "login" + std::to_string(i);
            item.name = "Login " + std::to_string(i);
            item.section = BTMItem::Section::openAtLogin;
            item.enabled = true;
            item.appPath = "/apps/App" + std::to_string(i) + ".app";
            items.push_back(item);
        }
        apps.setStartupItems(items);
        apps.setStartupScanned(true);
        apps.setStartupReadable(true);
        for (int i = 0; i < 50; ++i) {
            FootprintIdentity identity;
            identity.displayName = "Gone " + std::to_string(i);
            identity.bundleID = "org.gone" + std::to_string(i);
            const std::string path = "/apps/Gone" + std::to_string(i) + ".app";
            departed.push_back({path, identity});
            AppFootprint footprint;
            footprint.bundlePath = path;
            for (int p = 0; p < 20; ++p)
                footprint.paths.push_back(AttributedPath{path + "/left" + std::to_string(p), 10'000 * (p + 1),
                                                         p % 3 ? AttributionEvidence::bundleIDAnchored
                                                               : AttributionEvidence::normalizedName});
            footprints.emplace(path, footprint);
        }
        auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.docketbench");
        state = std::make_unique<DocketState>(nullptr, defaults);
        DocketSources sources;
        sources.vitals = &vitals;
        sources.memory = &memory;
        sources.process = &process;
        sources.overview = &overview;
        sources.apps = &apps;
        sources.power = &power;
        sources.settings = &settings;
        sources.readsOtherAppData = [] { return true; };
        sources.clock = [] { return kNow; };
        refresh = std::make_unique<DocketRefresh>(*state, std::move(sources));
    }

    // One refresh as the refresh slot runs it, with the removed apps the
    // app ledger will hand it.
    Docket once() {
        DocketInputs in = refresh->inputs();
        in.departed = departed;
        in.footprints = footprints;
        const auto tasks = DocketReadings::buildTasks(in, kNow);
        std::vector<DocketTask> standing;
        for (const auto& task : tasks)
            if (!isUrgent(task.kind)) standing.push_back(task);
        state->observe(DocketReadings::urgentIDs(tasks), standing, kNow);
        return DocketReadings::assemble(tasks, in, state->marks());
    }
};

// How often a minute of live use changes the readings of these jobs.
int refreshesPerLiveMinute(std::initializer_list<PollingJobID> jobs) {
    int count = 0;
    for (const auto& job : kPollingJobTable)
        if (std::find(jobs.begin(), jobs.end(), job.id) != jobs.end()) count += static_cast<int>(60 / job.interval);
    return count;
}

void report(benchmark::State& state, const char* what, double seconds, std::size_t tasks, int perMinute) {
    const double perRefreshMs = seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = perRefreshMs;
    state.counters["refreshes_per_minute"] = perMinute;
    std::printf("docket %s: %.3f ms per refresh (%zu tasks; under 2 ms wanted: %s), %d such refreshes a live "
                "minute: %.1f ms of main thread a minute\n",
                what, perRefreshMs, tasks, perRefreshMs < 2 ? "yes" : "NO", perMinute, perRefreshMs * perMinute);
}

// The common refresh: a vitals or overview change, the diagnosis memoised.
void BM_DocketRefresh(benchmark::State& state) {
    World world;
    world.once();  // the diagnosis of the current reading
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Docket docket = world.once();
        benchmark::DoNotOptimize(docket);
    }
    report(state, "refresh", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
           world.once().tasks.size(),
           refreshesPerLiveMinute({PollingJobID::vitals, PollingJobID::memory, PollingJobID::overview}));
}
BENCHMARK(BM_DocketRefresh)->Unit(benchmark::kMillisecond);

// A refresh after a new process reading: the diagnosis is made again.
void BM_DocketRefreshAfterAProcessReading(benchmark::State& state) {
    World world;
    const ProcessSnapshot a = processes(kNow, 90), b = processes(kNow, 91);
    int round = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.process.setSnapshot(++round % 2 ? b : a);
        Docket docket = world.once();
        benchmark::DoNotOptimize(docket);
    }
    report(state, "refresh after a process reading",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), world.once().tasks.size(),
           refreshesPerLiveMinute({PollingJobID::process}));
}
BENCHMARK(BM_DocketRefreshAfterAProcessReading)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantry::bench
