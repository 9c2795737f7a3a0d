// The whole disk scan (walk, last use, classification) over each generated
// tree, given as the Documents folder of a volume that is not the startup
// volume, beside `du -s` on the same tree by turns (A B, B A, …), each a
// process of its own: min and median of wall time, CPU time and peak memory,
// the load, and the items beside `find`'s count. Also how often the scan's
// progress would reach the main thread.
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

void BM_DiskScanVersusTools(benchmark::State& state, const TreeShape& shape) {
    const std::string loadBefore = loadLine();
    auto tree = prepareTree(shape);
    if (!tree) {
        state.SkipWithError(tree.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_disk_probe");
    for (auto _ : state) {
        auto runs = runByTurns({probe, "scan", *tree}, {"du", "-s", *tree}, kPairs);
        if (!runs.theirs.ran) state.SkipWithError("du failed");
        if (!runs.ours.ran) state.SkipWithError("vantry_disk_probe failed");
        const long found = findCount(*tree);

        double inside = 0, items = 0, bytes = 0, reports = 0, mostPerSecond = 0;
        if (!runs.ours.outputs.empty()) {
            std::sscanf(runs.ours.outputs.front().c_str(), "%lf %lf %lf %lf %lf", &inside, &items, &bytes, &reports,
                        &mostPerSecond);
        }
        const double timeRatio = ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds());
        const double memoryRatio = ratio(runs.ours.medianPeak(), runs.theirs.medianPeak());
        std::fprintf(stderr,
                     "\ndisk scan of %s (%s)\n"
                     "  load average %s at the start, %s at the end; %u cores\n"
                     "  items: scan %.0f, find %ld (%s); %.0f bytes\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), loadBefore.c_str(), loadLine().c_str(),
                     static_cast<unsigned>(usableCores()), items, found,
                     static_cast<long>(items) == found ? "same" : "DIFFERENT", bytes, kPairs);
        printRow("disk scan", runs.ours);
        printRow("du -s", runs.theirs);
        std::fprintf(stderr,
                     "    scan / du      time %.2f   memory %.2f   cpu %.2f\n"
                     "    progress       %.0f reports, at most %.0f in one second (goal about 12: %s)\n",
                     timeRatio, memoryRatio, ratio(Figures::median(runs.ours.cpu), Figures::median(runs.theirs.cpu)),
                     reports, mostPerSecond, verdict(mostPerSecond, 13));
        state.counters["scan_per_du_time"] = timeRatio;
        state.counters["scan_per_du_memory"] = memoryRatio;
        state.counters["progress_most_per_second"] = mostPerSecond;
        state.counters["items"] = items;
        state.counters["find_items"] = static_cast<double>(found);
    }
}

#define DISK_SCAN_VERSUS_TOOLS(label, shape) \
    BENCHMARK_CAPTURE(BM_DiskScanVersusTools, label, shape)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
DISK_SCAN_VERSUS_TOOLS(even_200k, kTree200k);
DISK_SCAN_VERSUS_TOOLS(even_800k, kTree800k);
DISK_SCAN_VERSUS_TOOLS(uneven_200k, kUneven200k);
DISK_SCAN_VERSUS_TOOLS(uneven_800k, kUneven800k);
DISK_SCAN_VERSUS_TOOLS(flat_200k, kFlat200k);
DISK_SCAN_VERSUS_TOOLS(flat_800k, kFlat800k);
DISK_SCAN_VERSUS_TOOLS(chain_200k, kChain200k);
DISK_SCAN_VERSUS_TOOLS(chain_800k, kChain800k);

}  // namespace
}  // namespace vantry::bench
