// One whole clean look over $HOME in a process of its own, linked with the
// engines only, so its wall time and memory are the look's and can be set
// beside another program's, and its memory weighed per file of the home.
//
//   vantry_clean_probe look
//     seconds bytes findings rss-before-KiB peak-KiB heap-after-bytes
//
// rss-before is the resident memory just before the look starts; peak is
// the process's high-water mark after it (VmHWM), heap-after what malloc
// still holds with the look's snapshot alive.
#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"
#include "files/ScanScope.h"
#include "platform/ProcessMemory.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A "Name:   123 kB" line of /proc/self/status, in KiB.
long statusKiB(const std::string& name) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(name + ":")) return std::atol(line.c_str() + name.size() + 1);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    const char* home = std::getenv("HOME");
    if (argc < 2 || std::string(argv[1]) != "look" || !home) {
        std::fprintf(stderr, "usage: HOME=<home> %s look\n", argv[0]);
        return 2;
    }
    vantry::ScanScope::setCurrent(true);
    vantry::CleanScanContext context;
    context.homeDirectory = home;
    context.hasFullDiskAccess = true;
    context.hasPrivilegedHelper = false;
    context.runningBundleIDs = vantry::CleanScanner::runningBundleIDs();
    context.installedBundleIDs = std::set<std::string>{};
    context.now = std::chrono::system_clock::now();
    vantry::CleanScanner scanner([] { return vantry::ScanDurationEstimate{}; }, [](const auto&) {});
    const auto fleet = vantry::CleanFleet::standard();

    const long before = statusKiB("VmRSS");
    const auto start = Clock::now();
    auto snapshot = scanner.scan(fleet, context, [](const vantry::CleanScanProgress&) {});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long peak = statusKiB("VmHWM");
    const auto heap = mallinfo2();
    std::printf("%.6f %lld %zu %ld %ld %zu\n", seconds, static_cast<long long>(snapshot.totalBytes()),
                snapshot.findings.size(), before, peak, heap.uordblks + heap.hblkhd);
    return 0;
}
