// The process-table scan beside `ps -e -o pid,rss,pcpu`, each a process of its
// own, by turns (A B, B A, …): pinned to the same cores (8-15, or
// VANTRY_BENCH_CORES), then unpinned.
// Min and median of wall time, CPU time and peak memory, the ratios and the
// load. scripts/bench-processes runs this.
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace vantry::bench {
namespace {

constexpr int kPairs = 7;

std::vector<std::string> pinned(bool pin, std::vector<std::string> command) {
    return pinnedTo(pin ? benchCores() : std::string(), std::move(command));
}

void BM_ProcessScanVersusPs(benchmark::State& state, bool pin) {
    const std::string loadBefore = loadLine();
    const std::string probe = siblingProgram("vantry_process_probe");
    for (auto _ : state) {
        auto runs = runByTurns(pinned(pin, {probe, "scan"}), pinned(pin, {"ps", "-e", "-o", "pid,rss,pcpu"}), kPairs);
        if (!runs.theirs.ran) state.SkipWithError("ps failed");
        if (!runs.ours.ran) state.SkipWithError("vantry_process_probe failed");
        double first = 0, steady = 0, processes = 0;
        if (!runs.ours.outputs.empty()) {
            std::sscanf(runs.ours.outputs.front().c_str(), "%lf %lf %lf", &first, &steady, &processes);
        }
        // The ticks after the first scan, inside one process (not compared: ps has no second look).
        const Run ticking = runProgram(pinned(pin, {probe, "scan", "10"}));
        double ignored = 0;
        std::sscanf(ticking.output.c_str(), "%lf %lf", &ignored, &steady);
        const double timeRatio = ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds());
        std::fprintf(stderr,
                     "\nprocess scan of %.0f processes, %s\n"
                     "  load average %s at the start, %s at the end\n"
                     "  inside the probe: the scan %.1f ms; each tick after it %.1f ms (mean of 10)\n"
                     "  %d runs each by turns, min / median:\n",
                     processes, pin ? ("both pinned to cores " + benchCores()).c_str() : "unpinned", loadBefore.c_str(), loadLine().c_str(),
                     first * 1000, steady * 1000, kPairs);
        printRow("process scan", runs.ours);
        printRow("ps -e", runs.theirs);
        std::fprintf(stderr, "    scan / ps      time %.2f (goal 1.0: %s)   memory %.2f   cpu %.2f\n", timeRatio,
                     verdict(timeRatio, 1.0), ratio(runs.ours.medianPeak(), runs.theirs.medianPeak()),
                     ratio(Figures::median(runs.ours.cpu), Figures::median(runs.theirs.cpu)));
        state.counters["scan_per_ps_time"] = timeRatio;
        state.counters["steady_ms"] = steady * 1000;
    }
}

BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, pinned, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, unpinned, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
