// The process-table scan beside `ps -e -o pid,rss,pcpu`, each a process of its
// own, by turns (A B, B A, …): pinned to the same cores (8-15, or
// VANTRY_BENCH_CORES), then unpinned; on the machine's table as it is, then
// with 2,000 sleeping processes more: the bench's own, then a user's (as
// root, nobody's), whose folders name their user so their status is not read.
// Min and median of wall time, CPU time and peak memory, the ratios and the
// load; and the processor time of the scan after the first, of the same
// processes, beside ps's. scripts/bench-processes runs this.
#include "BenchRun.h"
#include "BenchSleepers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace vantry::bench {
namespace {

constexpr int kPairs = 7;
constexpr double kTimeGoal = 0.8;
constexpr double kCpuGoal = 1.7;
// The second scan reads only what can have changed since the first.
constexpr double kSecondCpuGoal = 1.0;
constexpr int kSecondScans = 5;

std::vector<std::string> pinned(bool pin, std::vector<std::string> command) {
    return pinnedTo(pin ? benchCores() : std::string(), std::move(command));
}

void BM_ProcessScanVersusPs(benchmark::State& state, bool pin, int extra, bool aUsers) {
    const auto sleepers = extra > 0 ? std::make_unique<ExtraProcesses>(extra, aUsers) : nullptr;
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
        // The ticks after the first scan, inside one process: their mean wall
        // time, and the second scan's processor time set beside ps's whole run.
        std::vector<double> secondCpus;
        for (int run = 0; run < kSecondScans; ++run) {
            const Run ticking = runProgram(pinned(pin, {probe, "scan", "10"}));
            double ignored = 0, tickSteady = 0, secondCpu = 0;
            if (std::sscanf(ticking.output.c_str(), "%lf %lf %lf %lf", &ignored, &tickSteady, &ignored, &secondCpu) != 4)
                continue;
            if (run == 0) steady = tickSteady;
            secondCpus.push_back(secondCpu);
        }
        const double secondCpu = Figures::median(secondCpus);
        const double timeRatio = ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds());
        const double ourCpu = Figures::median(runs.ours.cpu);
        const double theirCpu = Figures::median(runs.theirs.cpu);
        const double cpuRatio = ratio(ourCpu, theirCpu);
        const double secondRatio = ratio(secondCpu, theirCpu);
        std::fprintf(stderr,
                     "\nprocess scan of %.0f processes (%d of them sleepers the bench started%s), %s\n"
                     "  load average %s at the start, %s at the end\n"
                     "  inside the probe: the scan %.1f ms; each tick after it %.1f ms (mean of 10)\n"
                     "  %d runs each by turns, min / median:\n",
                     processes, extra, sleepers && sleepers->nobodys() ? ", nobody's" : "", pin ? ("both pinned to cores " + benchCores()).c_str() : "unpinned",
                     loadBefore.c_str(), loadLine().c_str(), first * 1000, steady * 1000, kPairs);
        printRow("process scan", runs.ours);
        printRow("ps -e", runs.theirs);
        std::fprintf(stderr,
                     "    cpu (median)   scan %.1f ms, ps %.1f ms\n"
                     "    scan / ps      time %.2f (goal %.1f: %s)   cpu %.2f (goal %.1f: %s)   memory %.2f\n",
                     ourCpu * 1000, theirCpu * 1000, timeRatio, kTimeGoal, verdict(timeRatio, kTimeGoal), cpuRatio,
                     kCpuGoal, verdict(cpuRatio, kCpuGoal), ratio(runs.ours.medianPeak(), runs.theirs.medianPeak()));
        std::fprintf(stderr, "    second scan    cpu %.1f ms (median of %d), / ps cpu %.2f (goal %.1f: %s)\n",
                     secondCpu * 1000, kSecondScans, secondRatio, kSecondCpuGoal, verdict(secondRatio, kSecondCpuGoal));
        state.counters["scan_per_ps_time"] = timeRatio;
        state.counters["scan_per_ps_cpu"] = cpuRatio;
        state.counters["scan_cpu_ms"] = ourCpu * 1000;
        state.counters["ps_cpu_ms"] = theirCpu * 1000;
        state.counters["processes"] = processes;
        state.counters["steady_ms"] = steady * 1000;
        state.counters["second_cpu_ms"] = secondCpu * 1000;
        state.counters["second_per_ps_cpu"] = secondRatio;
    }
}

// The table as it is first: the sleepers of the later runs are gone with them.
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, pinned, true, 0, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, unpinned, false, 0, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, pinned_2000_more, true, 2000, false)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, unpinned_2000_more, false, 2000, false)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, pinned_2000_more_a_users, true, 2000, true)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessScanVersusPs, unpinned_2000_more_a_users, false, 2000, true)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
