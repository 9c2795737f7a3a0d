// The app's monitoring with no window shown: the scheduler's monitoring jobs
// (memory, sensors, process, vitals, monitors) driving the coordinator, the
// memory service and the background monitors on the real machine for
// VANTRY_MONITORING_SECONDS (120 by default). scripts/bench-monitoring runs
// it and reads the process's CPU time from /proc/<pid>/stat.
#include "BenchCpu.h"
#include "base/services/EventLoopTimers.h"
#include "model/services/MemoryState.h"
#include "monitoring/OrphanDetector.h"
#include "monitoring/PollingScheduler.h"
#include "monitoring/services/MemoryService.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/MonitorsService.h"
#include "platform/MemoryCounters.h"
#include "processes/ProcessScanner.h"
#include "processes/SuspensionManager.h"
#include "processes/services/ProcessState.h"
#include "system/AudioProcesses.h"
#include "system/SystemVitals.h"
#include "system/services/VitalsState.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace vantry;

using bench::ownCpuSeconds;

// Keeps the autopilot's values in plain fields: what is set for the phase and the sweeps is what
// the getters return next, and nothing is written to disk. The freed amount is dropped.
struct NoAutopilot final : AutopilotAccess {
    AutopilotValues values;
    BuildPhase phase = BuildPhase::watching;
    std::vector<AutopilotSweep> sweeps;
    NoAutopilot() { values.enabled = false; }  // a bench must never end anyone's processes
    AutopilotValues settings() const override { return values; }
    BuildPhase buildPhase() const override { return phase; }
    void setBuildPhase(BuildPhase p) override { phase = p; }
    std::vector<AutopilotSweep> todaySweeps() const override { return sweeps; }
    void setTodaySweeps(std::vector<AutopilotSweep> s) override { sweeps = std::move(s); }
    void setFreedTodayGB(double) override {}
};

void BM_MonitoringIdle(benchmark::State& state) {
    // These are static because QCoreApplication keeps references to argc and argv for as long as
    // it lives, and the application made below is not deleted when this function returns.
    static int argc = 1;
    static char name[] = "vantry_bench";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is reused.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

    double seconds = 120;
    // Text that is not a number makes atof return 0, and the event loop then quits almost at once.
    if (const char* env = std::getenv("VANTRY_MONITORING_SECONDS")) seconds = std::atof(env);
    // The process id in the name keeps two runs at the same time out of each other's store.
    auto store = std::filesystem::temp_directory_path() / ("vantry-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(store);

    for (auto _ : state) {
        // The state objects are declared before the coordinator and the services that receive
        // pointers to them. Locals are destroyed in reverse order, so the pointers stay valid
        // until their holders are gone; keep this order.
        MemoryState memory;
        ProcessState process;
        VitalsState vitals;
        process.setHistory(std::make_shared<ProcessHistory>());
        NoAutopilot autopilot;

        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.vitals = &vitals;
        parts.autopilot = &autopilot;
        parts.suspension = std::make_shared<SuspensionManager>((store / "suspended-processes.json").string());
        parts.scanner = std::make_shared<ProcessScanner>(std::make_shared<ProjectResolver>());
        parts.orphans = std::make_shared<OrphanDetector>();
        parts.audio = std::make_shared<SystemAudioProcesses>();
        parts.vitalsSampler = std::make_shared<SystemVitals>();
        parts.popoverVisible = [] { return false; };
        parts.mainWindowVisible = [] { return false; };
        parts.ownPid = ::getpid();
        MonitoringCoordinator coordinator(std::move(parts));

        MemoryServiceParts memoryParts;
        memoryParts.memory = &memory;
        memoryParts.process = &process;
        memoryParts.kernelLevel = [] { return readMemoryPressureLevel(); };
        memoryParts.defaults = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.bench");
        MemoryService memoryService(std::move(memoryParts));

        MonitorsService monitors(MonitorsService::systemParts([] { return AlertingMonitors{}; }));
        monitors.start();

        PollingScheduler scheduler(std::make_shared<EventLoopTimers>(), [] { return false; });
        // The fields are filled by position, and several neighbours are plain numbers: swapping
        // interval and tolerance would still compile.
        auto job = [](std::string n, double interval, double tolerance, int stride, bool launch, double delay,
                      std::function<void()> tick) {
            return PollingScheduler::Job{std::move(n), interval, tolerance, stride, launch, delay, std::move(tick)};
        };
        // The ticks capture this iteration's locals by reference, so none may run after the
        // iteration ends.
        scheduler.start({
            job("memory", 6, 1, 5, true, 0, [&] { memoryService.refresh(false); }),
            job("sensors", 5, 1, 6, false, 0, [&] { coordinator.sensorsTick(); }),
            job("process", 10, 2, 1, true, 0.5, [&] { coordinator.scanProcesses(QualityOfService::utility); }),
            job("vitals", 2, 0.5, 1, true, 0, [&] { coordinator.vitalsTick(); }),
            job("monitors", 5, 1, 1, false, 0, [&] { monitors.tick(); }),
        });

        // The baseline is read after everything is built and the scheduler started, which leaves
        // the setup cost out of the share.
        double cpuBefore = ownCpuSeconds();
        auto wallBefore = std::chrono::steady_clock::now();
        // The quit has to come from a timer, since calling quit before exec has no effect. The
        // seconds become whole milliseconds: 120 gives 120000 and 0.5 gives 500.
        QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)),
                           QCoreApplication::instance(), [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        // Wall time is measured rather than taken from the requested seconds, because a busy event
        // loop can quit late.
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        double cpu = ownCpuSeconds() - cpuBefore;
        // Called after both clocks are read, so its own cost is not counted, and while the objects
        // captured by the ticks still exist.
        scheduler.start({});
        // For example, 0.6 s of processor time over 120 s gives 0.5. A wall time of zero gives 0
        // instead of a division by zero.
        state.counters["cpu_pct_of_one_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
        state.counters["wall_s"] = wall;
    }
    std::filesystem::remove_all(store);
}
// One iteration already lasts the whole requested time, so the library must not repeat it to find
// a count. Real time is reported because the thread mostly waits in the event loop.
BENCHMARK(BM_MonitoringIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
