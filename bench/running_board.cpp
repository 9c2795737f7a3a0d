// The Running page at 60 running apps (a recorded scan): one pass with its
// packing (aim: under 10 ms), a turn and re-pack of the board measured frame
// by frame (aim: no frame over 16 ms) and the page idle with a scan every
// 10 s over VANTRY_RUNNING_IDLE_SECONDS (60 by default; aim: under 1 % of
// one core). Run the widget ones alone:
//   vantry_bench --benchmark_filter=BM_RunningPage
#include "BenchCpu.h"
#include "BenchWidgetApp.h"
#include "model/BentoLayout.h"
#include "model/Snapshot.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/AppBentoLattice.h"
#include "running/RunningAppsPass.h"
#include "running/views/RunningAppsGrid.h"
#include "running/views/RunningAppsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unicode/calendar.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace vantry;

// Makes 180 processes, three sharing one executable path for each of the 60 apps. The jitter
// shifts only the readings; paths, pids and start times come out the same on every call, so a
// later scan shows the same processes with new figures.
std::vector<TrackedProcess> sixtyApps(double jitter = 0) {
    std::vector<TrackedProcess> processes;
    for (int app = 0; app < 60; ++app) {
        for (int helper = 0; helper < 3; ++helper) {
            TrackedProcess p;
            // Three pids an app without overlap, 1000 to 1179: app 2, helper 1 gets 1007 and start
            // time 6007.
            p.pid = 1000 + app * 3 + helper;
            p.uid = ::getuid();
            p.executablePath = "/Applications/App " + std::to_string(app) + ".app/Contents/MacOS/App";
            // Spreads memory over 17 levels so that tiles differ: at no jitter app 16 has 0.8 GB
            // in each process, while apps 0, 17, 34 and 51 have 0.
            p.residentGB = 0.05 * (app % 17) + jitter;
            // Every fifth app, 12 in all, is busy at about 3 %; the jitter moves only those, the
            // others stay at 0.1.
            p.cpuPct = (app % 5 == 0) ? 3 + jitter : 0.1;
            p.cpuSampled = true;
            p.startTime = 5000 + static_cast<std::uint64_t>(p.pid);
            processes.push_back(p);
        }
    }
    return processes;
}

void BM_RunningPassAndPack(benchmark::State& state) {
    const ProcessSnapshot snapshot(std::chrono::system_clock::now(), sixtyApps());
    // Snapshot, calendar and evidence are made before the loop, so the time is that of grouping,
    // pass and packing.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    for (auto _ : state) {
        // One moment serves both the grouping and the pass of an iteration.
        const Date now = std::chrono::system_clock::now();
        auto apps = groupRunningApps(snapshot, {}, {}, std::nullopt, {}, now, 1);
        auto pass = RunningAppsPass::compute(apps, evidence, RunningReading::memory, AppBentoScope::everything, "", now,
                                             *calendar);
        std::vector<std::pair<std::string, BentoSpan>> items;
        for (const auto& tile : pass.tiles) items.push_back({tile.id(), span(tile.size)});
        benchmark::DoNotOptimize(NamedBentoLayout::pack(items, AppBentoLattice::fitting(884).columns));
    }
}
BENCHMARK(BM_RunningPassAndPack)->Unit(benchmark::kMillisecond);

// The view's context gets bare pointers to both states, so a caller must declare them before the
// view for them to outlive it.
std::unique_ptr<RunningAppsView> page(ProcessState& process, MemoryState& memory) {
    RunningAppsView::Context context;
    context.process = &process;
    context.memory = &memory;
    // Finds no desktop app for any process, so the page doesn't depend on what is installed on the
    // machine.
    context.desktopApp = [](const TrackedProcess&) { return std::optional<ProcessApp>(); };
    auto view = std::make_unique<RunningAppsView>(std::move(context));
    view->resize(1000, 900);
    view->show();
    return view;
}

// Turning a card and re-packing (the reading changes tile sizes), frame by frame.
void BM_RunningPageTurnFrames(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    ProcessState process;
    MemoryState memory;
    Snapshot total;
    total.totalGB = 16;
    memory.setSnapshot(total);
    process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), sixtyApps()));
    auto view = page(process, memory);
    // Handles the events of the first show before the loop, so they don't count towards the worst
    // frame.
    QApplication::processEvents();
    double worst = 0;
    for (auto _ : state) {
        // Read again in each iteration, because the reading was switched at the end of the last
        // one.
        const auto ids = view->pass()->ids();
        view->turn(ids[1]);
        // Switches back and forth, so that every iteration changes the reading instead of setting
        // the same one twice.
        view->setReading(view->reading() == RunningReading::memory ? RunningReading::processor : RunningReading::memory);
        QElapsedTimer frame;
        for (int i = 0; i < 30; ++i) {
            frame.start();
            QApplication::processEvents();
            // Grabbing renders the whole view even when no repaint is pending, so each frame
            // includes a full paint.
            view->grab();
            worst = std::max(worst, frame.nsecsElapsed() / 1e6);
        }
    }
    // The slowest of 150 frames, 30 in each of 5 iterations, not an average.
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_RunningPageTurnFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunningPageIdle(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    const char* configured = std::getenv("VANTRY_RUNNING_IDLE_SECONDS");
    // Fractions work, 2.5 becoming 2500 ms below; text that is no number reads as 0 and ends the
    // wait almost at once.
    const double seconds = configured ? std::atof(configured) : 60;
    ProcessState process;
    MemoryState memory;
    process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), sixtyApps()));
    auto view = page(process, memory);
    QTimer scans;
    int scan = 0;
    QObject::connect(&scans, &QTimer::timeout, [&] {
        // The growing count gives each scan figures of its own: 0.001 on the first, 0.002 on the
        // second, so no scan repeats the last.
        process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), sixtyApps(0.001 * ++scan)));
    });
    scans.start(10'000);
    for (auto _ : state) {
        const double cpuBefore = bench::ownCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        // Must be set before the event loop starts, since exec blocks until this quit; the scan
        // timer also fires only while that loop runs.
        QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), qApp,
                           [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        // Divides by the measured wall time, as the loop may end later than asked: 0.3 s of
        // processor time over 60 s gives 0.5 %.
        state.counters["cpu_pct_of_one_core"] = wall > 0 ? 100.0 * (bench::ownCpuSeconds() - cpuBefore) / wall : 0;
    }
}
// A single iteration, since each one lasts the whole configured time.
BENCHMARK(BM_RunningPageIdle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
