// One whole disk scan (walk, last use, classification) in a process of its
// own, so its wall time and peak memory can be set beside another
// program's. Linked with the engines only, as a tool of that kind would be.
//
//   vantry_disk_probe scan <tree>
//     seconds items bytes reports most-reports-in-one-second
//
// The tree is scanned as the Documents folder of a volume that is not the
// startup volume: a private folder holds "Documents" as a link to it.
#include "disk/DiskScanner.h"
#include "platform/CommandRunner.h"
#include "platform/FileTypes.h"
#include "platform/Places.h"
#include "platform/ProcessMemory.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The most reports that fell within any one second.
int mostInOneSecond(std::vector<Clock::time_point> times) {
    std::sort(times.begin(), times.end());
    int most = 0;
    std::size_t first = 0;
    for (std::size_t last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= std::chrono::seconds(1)) ++first;
        most = std::max(most, static_cast<int>(last - first + 1));
    }
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    if (argc < 3 || std::string(argv[1]) != "scan") {
        std::fprintf(stderr, "usage: %s scan <tree>\n", argv[0]);
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "vantry-disk-probe-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string volumeFolder = pattern;
    std::filesystem::create_directory_symlink(std::filesystem::absolute(argv[2]), volumeFolder + "/Documents");

    vantry::SystemCommandRunner runner;
    vantry::DiskScanner scanner(
        vantry::DiskScanner::Environment::live(runner, vantry::FileTypes::absent(), vantry::Places::current()));
    const vantry::DiskVolume volume{"bench", "Bench", volumeFolder, 0, 0, vantry::VolumeRole::external};

    std::mutex mutex;
    std::vector<Clock::time_point> reports;
    const auto start = Clock::now();
    auto snapshot = scanner.scan(
        volume, std::chrono::system_clock::now(), std::nullopt,
        [&](const vantry::ScanProgress&) {
            std::lock_guard lock(mutex);
            reports.push_back(Clock::now());
        },
        std::chrono::seconds(90 * 86'400), std::chrono::seconds(31'536'000));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::int64_t bytes = 0;
    for (const auto& totals : snapshot.ledger.categories) bytes += totals.totalBytes;
    std::printf("%.6f %zu %lld %zu %d\n", seconds, snapshot.everything->size(), static_cast<long long>(bytes),
                reports.size(), mostInOneSecond(reports));
    std::filesystem::remove_all(volumeFolder);
    return 0;
}
