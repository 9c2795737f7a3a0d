// The whole disk scan (walk, last use, classification) over each generated
// tree, given as the Documents folder of a volume that is not the startup
// volume, beside `gdu -np`, `ncdu -0 -o /dev/null` and `du -s` on the same
// tree by turns (A B C D, D C B A, …), each a process of its own, all pinned
// to the same cores (8-15, or VANTRY_BENCH_CORES) and then unpinned: min and median of wall time,
// CPU time and peak memory, the ratios, the load, and the items beside
// `find`'s count. Also how often the scan's progress would reach the main
// thread.
// One tree a benchmark: --benchmark_filter=BM_DiskScanVersusTools/uneven_800k.
// scripts/bench-disk runs this.
#include "BenchRun.h"
#include "FilesBenchTree.h"
#include "platform/ConcurrentPerform.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <thread>

namespace vantry::bench {
namespace {

constexpr int kPairs = 7;

void BM_DiskScanVersusTools(benchmark::State& state, const TreeShape& shape, bool pinned) {
    const std::string cores = pinned ? benchCores() : "";
    const std::string loadBefore = loadLine();
    auto tree = prepareTree(shape);
    if (!tree) {
        state.SkipWithError(tree.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_disk_probe");
    const std::vector<std::vector<std::string>> programs{
        pinnedTo(cores, {probe, "scan", *tree}),
        pinnedTo(cores, {"gdu", "-np", *tree}),
        pinnedTo(cores, {"ncdu", "-0", "-o", "/dev/null", *tree}),
        pinnedTo(cores, {"du", "-s", *tree}),
    };
    const char* labels[] = {"disk scan", "gdu -np", "ncdu -0 -o null", "du -s"};
    for (auto _ : state) {
        auto runs = runAllByTurns(programs, kPairs);
        for (std::size_t which = 0; which < runs.size(); ++which) {
            if (!runs[which].ran) state.SkipWithError((std::string(labels[which]) + " failed").c_str());
        }
        const Figures& ours = runs[0];
        const long found = findCount(*tree);

        double inside = 0, items = 0, bytes = 0, reports = 0, mostPerSecond = 0;
        if (!ours.outputs.empty()) {
            std::sscanf(ours.outputs.front().c_str(), "%lf %lf %lf %lf %lf", &inside, &items, &bytes, &reports,
                        &mostPerSecond);
        }
        std::fprintf(stderr,
                     "\ndisk scan of %s (%s), %s\n"
                     "  load average %s at the start, %s at the end; %u cores usable\n"
                     "  items: scan %.0f, find %ld (%s); %.0f bytes\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), !cores.empty() ? ("all pinned to cores " + cores).c_str()
                                                                 : "unpinned",
                     loadBefore.c_str(), loadLine().c_str(), static_cast<unsigned>(usableCores()), items, found,
                     static_cast<long>(items) == found ? "same" : "DIFFERENT", bytes, kPairs);
        for (std::size_t which = 0; which < runs.size(); ++which) printRow(labels[which], runs[which]);
        for (std::size_t which = 1; which < runs.size(); ++which) {
            const double timeRatio = ratio(ours.medianSeconds(), runs[which].medianSeconds());
            const double memoryRatio = ratio(ours.medianPeak(), runs[which].medianPeak());
            std::fprintf(stderr, "    scan / %-16s time %.2f   memory %.2f   cpu %.2f\n", labels[which], timeRatio,
                         memoryRatio, ratio(Figures::median(ours.cpu), Figures::median(runs[which].cpu)));
        }
        const double gduTime = medianOfRunRatios(ours, runs[1]);
        const double gduMemory = ratio(ours.medianPeak(), runs[1].medianPeak());
        std::fprintf(stderr,
                     "    against gdu: time %.2f, the median of the runs' ratios (goal 0.4 on every shape: %s); "
                     "memory goal 0.5 (%s)\n"
                     "    progress       %.0f reports, at most %.0f in one second (goal about 12: %s)\n",
                     gduTime, verdict(gduTime, 0.4), verdict(gduMemory, 0.5), reports, mostPerSecond,
                     verdict(mostPerSecond, 13));
        state.counters["scan_per_gdu_time"] = gduTime;
        state.counters["scan_per_gdu_memory"] = gduMemory;
        state.counters["scan_per_ncdu_time"] = ratio(ours.medianSeconds(), runs[2].medianSeconds());
        state.counters["scan_per_du_time"] = ratio(ours.medianSeconds(), runs[3].medianSeconds());
        state.counters["progress_most_per_second"] = mostPerSecond;
        state.counters["items"] = items;
        state.counters["find_items"] = static_cast<double>(found);
    }
}

#define DISK_SCAN_VERSUS_TOOLS(label, shape)                                                                     \
    BENCHMARK_CAPTURE(BM_DiskScanVersusTools, label##_pinned, shape, true)->Iterations(1)->Unit(benchmark::kSecond) \
        ->UseRealTime();                                                                                         \
    BENCHMARK_CAPTURE(BM_DiskScanVersusTools, label, shape, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
DISK_SCAN_VERSUS_TOOLS(even_200k, kTree200k);
DISK_SCAN_VERSUS_TOOLS(even_800k, kTree800k);
DISK_SCAN_VERSUS_TOOLS(uneven_200k, kUneven200k);
DISK_SCAN_VERSUS_TOOLS(uneven_800k, kUneven800k);
DISK_SCAN_VERSUS_TOOLS(flat_200k, kFlat200k);
DISK_SCAN_VERSUS_TOOLS(flat_800k, kFlat800k);
DISK_SCAN_VERSUS_TOOLS(chain_200k, kChain200k);
DISK_SCAN_VERSUS_TOOLS(chain_800k, kChain800k);
DISK_SCAN_VERSUS_TOOLS(one_folder_1m, kSingle1m);

}  // namespace
}  // namespace vantry::bench
