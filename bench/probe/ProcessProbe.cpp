// One process-table scan in a process of its own, as `ps -e` lists the table
// once, so its wall time and peak memory can be set beside ps's. Linked with
// the engines only.
//
//   vantry_process_probe scan [ticks]
//     first-scan-seconds steady-scan-seconds processes
//
// With `ticks`, that many scans follow the first, as the ticks after it do
// (stat and status of every process, nothing more for those already seen);
// the steady figure is their mean. They add to the wall time the bench
// compares, so the bench runs the probe with none.
#include "platform/ProcessMemory.h"
#include "processes/ProcessScanner.h"

#include <algorithm>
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
    auto cursor = first.cursor;
    start = Clock::now();
    for (int tick = 0; tick < ticks; ++tick) cursor = scanner.scan(cursor, false).cursor;
    const double steadySeconds =
        ticks > 0 ? std::chrono::duration<double>(Clock::now() - start).count() / ticks : 0.0;
    std::printf("%.6f %.6f %zu\n", firstSeconds, steadySeconds, first.snapshot.processes().size());
    return 0;
}
