// The deletion guard screening 100,000 paths of a generated folder (100
// folders of 1,000 files below /var/tmp, made by the bench and removed after
// it) within a scope of that folder: the time of one screen of all of them,
// the targets made at the door included (where the links are now read), and
// the load average at the start. Half the paths are files that exist and
// half are names that do not, as a clean-up's list mixes both once some went.
#include "files/DeletionGuard.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vantry::bench {
namespace {

constexpr int kGuardFolders = 100;
constexpr int kGuardFilesPerFolder = 1000;

void BM_GuardScreening100k(benchmark::State& state) {
    char pattern[] = "/var/tmp/vantry-guard-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("cannot make a folder below /var/tmp");
        return;
    }
    const std::string base = pattern;
    std::vector<std::string> paths;
    paths.reserve(kGuardFolders * kGuardFilesPerFolder);
    for (int folder = 0; folder < kGuardFolders; ++folder) {
        const std::string sub = base + "/d" + std::to_string(folder);
        ::mkdir(sub.c_str(), 0700);
        for (int file = 0; file < kGuardFilesPerFolder; ++file) {
            std::string path = sub + "/f" + std::to_string(file) + ".cache";
            if (file % 2 == 0) {
                int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd >= 0) ::close(fd);
            }
            paths.push_back(std::move(path));
        }
    }
    const std::vector<std::string> scope{base};
    const auto& lists = DeletionGuard::lists();
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::size_t allowed = 0;
    for (auto _ : state) {
        auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(paths, nullptr), scope, lists);
        allowed = screening.allowed.size();
        benchmark::DoNotOptimize(screening);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    if (allowed != paths.size()) state.SkipWithError("the guard refused paths of its own scope");
    state.counters["paths"] = static_cast<double>(paths.size());
    state.counters["load1"] = load[0];
}
BENCHMARK(BM_GuardScreening100k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vantry::bench
