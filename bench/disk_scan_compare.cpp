// The whole disk scan (walk, last use, classification) over the generated
// 200,000-file tree, given as the Documents folder of a volume that is not
// the startup volume, beside `gdu -np` and `du -s` on the same tree: wall
// time and peak memory of each as processes of their own, runs alternating
// so a change of load falls on all of them; medians are shown. Also how
// often the scan's progress would reach the main thread. scripts/bench-disk
// installs the tools and runs this.
#include "BenchRun.h"
#include "FilesBenchTree.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <thread>

namespace vantry::bench {
namespace {

constexpr int kRounds = 5;

void BM_DiskScanVersusTools(benchmark::State& state) {
    double load[1] = {0};
    ::getloadavg(load, 1);
    auto tree = prepareTree(kTree200k);
    if (!tree) {
        state.SkipWithError(tree.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_disk_probe");
    for (auto _ : state) {
        // Once each to warm the caches, not counted.
        runProgram({"gdu", "-np", *tree});
        runProgram({probe, "scan", *tree});
        Figures gdu, du, scan;
        for (int round = 0; round < kRounds; ++round) {
            gdu.add(runProgram({"gdu", "-np", *tree}));
            du.add(runProgram({"du", "-s", *tree}));
            scan.add(runProgram({probe, "scan", *tree}));
        }
        if (!gdu.ran || !du.ran) state.SkipWithError("gdu or du is missing: run scripts/bench-disk");
        if (!scan.ran) state.SkipWithError("vantry_disk_probe failed");

        double inside = 0, items = 0, bytes = 0, reports = 0, mostPerSecond = 0;
        if (!scan.outputs.empty()) {
            std::sscanf(scan.outputs.front().c_str(), "%lf %lf %lf %lf %lf", &inside, &items, &bytes, &reports,
                        &mostPerSecond);
        }
        const double timeRatio = ratio(scan.medianSeconds(), gdu.medianSeconds());
        const double memoryRatio = ratio(scan.medianPeak(), gdu.medianPeak());
        std::fprintf(stderr,
                     "\ndisk scan comparison: 1-minute load average %.2f at the start (%s), %u threads\n"
                     "tree %s (%.0f items, %.0f bytes)\n"
                     "  du -s            median %7.3f s   min %7.3f s   peak %7.1f MiB\n"
                     "  gdu -np          median %7.3f s   min %7.3f s   peak %7.1f MiB\n"
                     "  disk scan        median %7.3f s   min %7.3f s   peak %7.1f MiB   (inside the process %.3f s)\n"
                     "    scan / gdu     time %.2f (goal 1.5: %s)   memory %.2f (goal 1.0: %s)\n"
                     "    scan / du      time %.2f   memory %.2f\n"
                     "    progress       %.0f reports, at most %.0f in one second (goal about 12: %s)\n",
                     load[0], load[0] < 0.5 ? "quiet" : "busy; quiet is below 0.5",
                     std::thread::hardware_concurrency(), kTree200k.name, items, bytes, du.medianSeconds(),
                     du.minSeconds(), du.medianPeak(), gdu.medianSeconds(), gdu.minSeconds(), gdu.medianPeak(),
                     scan.medianSeconds(), scan.minSeconds(), scan.medianPeak(), scan.medianInside(), timeRatio,
                     verdict(timeRatio, 1.5), memoryRatio, verdict(memoryRatio, 1.0),
                     ratio(scan.medianSeconds(), du.medianSeconds()), ratio(scan.medianPeak(), du.medianPeak()),
                     reports, mostPerSecond, verdict(mostPerSecond, 13));
        state.counters["load_average"] = load[0];
        state.counters["scan_per_gdu_time"] = timeRatio;
        state.counters["scan_per_gdu_memory"] = memoryRatio;
        state.counters["scan_per_du_time"] = ratio(scan.medianSeconds(), du.medianSeconds());
        state.counters["progress_most_per_second"] = mostPerSecond;
    }
}
BENCHMARK(BM_DiskScanVersusTools)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
