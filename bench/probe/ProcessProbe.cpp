// One process-table scan in a process of its own, as `ps -e` lists the table
// once, so its wall time and peak memory can be set beside ps's. Linked with
// the engines only.
//
//   vantry_process_probe scan [ticks]
//     first-scan-seconds steady-scan-seconds processes second-scan-cpu-seconds
//
// With `ticks`, that many scans follow the first, as the ticks after it do
// (what can have changed of every process, nothing more); the steady figure
// is their mean, and the processor time of the first of them (the second
// scan of the same processes, every thread of the probe) is given on its
// own. They add to the wall time the bench compares, so the bench runs the
// probe with none.
#include "platform/ProcessMemory.h"
#include "processes/ProcessScanner.h"

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    if (argc < 2 || std::string(argv[1]) != "scan") {
        std::fprintf(stderr, "usage: %s scan\n", argv[0]);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    vantry::ProcessScanner scanner(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    auto start = Clock::now();
    auto first = scanner.scan(vantry::ScanCursor::empty(), false);
    const double firstSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int ticks = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    // Moved on, as the app hands each cursor to the next scan.
    auto cursor = std::move(first.cursor);
    const auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    double secondCpu = 0;
    start = Clock::now();
    for (int tick = 0; tick < ticks; ++tick) {
        const double before = cpuSeconds();
        cursor = scanner.scan(cursor, false).cursor;
        if (tick == 0) secondCpu = cpuSeconds() - before;
    }
    const double steadySeconds =
        ticks > 0 ? std::chrono::duration<double>(Clock::now() - start).count() / ticks : 0.0;
    std::printf("%.6f %.6f %zu %.6f\n", firstSeconds, steadySeconds, first.snapshot.processes().size(), secondCpu);
    return 0;
}
