// The overview page shown at rest, as the window keeps it: a new vitals and
// memory reading every 2 s, nothing touched, for VANTRY_OVERVIEW_IDLE_SECONDS
// (30 by default). The page should stay under 1 % of one core. CPU from
// /proc/self/stat. Run alone (a widget app cannot share the process with a
// console one):
//   vantry_bench --benchmark_filter=BM_OverviewPageIdle
#include "BenchWidgetApp.h"
#include "app/services/VantryModel.h"
#include "app/views/OverviewGrid.h"
#include "model/services/MemoryState.h"
#include "system/services/VitalsState.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace vantry::bench {
namespace {

using namespace std::chrono;

VitalsSnapshot reading(int tick) {
    VitalsSnapshot now = VitalsSnapshot::empty(system_clock::now());
    now.ramGB = 32;
    now.memUsedPct = 40 + tick % 7;
    now.cpuPct = 8 + tick % 5;
    now.diskTotalGB = 1000;
    now.diskFreeGB = 300;
    now.bootTime = system_clock::now() - hours(50);
    return now;
}

void BM_OverviewPageIdle(benchmark::State& state) {
    if (!widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    double seconds = 30;
    if (const char* env = std::getenv("VANTRY_OVERVIEW_IDLE_SECONDS")) seconds = std::atof(env);
    for (auto _ : state) {
        VantryModel model;
        OverviewGrid page(model);
        page.resize(1240, 900);
        page.show();
        int tick = 0;
        QTimer readings;
        QObject::connect(&readings, &QTimer::timeout, &model, [&] {
            model.vitals().setNow(reading(++tick));
            Snapshot memory = model.memory().snapshot();
            memory.freeGB = 10 + tick % 3;
            model.memory().setSnapshot(memory);
        });
        readings.start(2000);
        // The first readings settle before the page is measured.
        cpuShareOver(3);
        const double share = cpuShareOver(seconds);
        state.counters["cpu_pct_of_one_core"] = share;
        state.counters["readings"] = tick;
        if (share >= 1) state.SkipWithError("the idle overview page costs 1 % of a core or more");
    }
}
BENCHMARK(BM_OverviewPageIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
