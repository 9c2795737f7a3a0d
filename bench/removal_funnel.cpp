// Removing a generated folder of 100,000 files through the funnel's
// permanent lane, against `rm -rf` on a copy of the same folder, side by side
// in one run, by turns (7 pairs, who goes first alternating): medians, the
// ratio and the load. Run the bench under `taskset` to pin both to the same
// cores (rm inherits the bench's cores). The folder lives below /var/tmp (a
// constant root) and is made again for every measurement, so nothing the
// bench did not make is removed.
#include "removal/DisposalFunnel.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vantry::bench {
namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

int run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The generated folder: kFolders folders of kFilesPerFolder small files.
void generate(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0) throw std::runtime_error("cannot make " + folder);
    const std::string contents(100, 'x');
    for (int index = 0; index < kFolders; ++index) {
        std::string sub = folder + "/d" + std::to_string(index);
        ::mkdir(sub.c_str(), 0700);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::string path = sub + "/f" + std::to_string(file) + ".cache";
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) throw std::runtime_error("cannot write " + path);
            if (::write(fd, contents.data(), contents.size()) < 0) {
                ::close(fd);
                throw std::runtime_error("cannot write " + path);
            }
            ::close(fd);
        }
    }
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string loadNow() {
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

double secondsOf(const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RemovalPermanentLaneVersusRmRf(benchmark::State& state) {
    char pattern[] = "/var/tmp/vantry-removal-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("cannot make a folder below /var/tmp");
        return;
    }
    const std::string base = pattern;
    const std::string source = base + "/source";
    const std::string loadBefore = loadNow();
    generate(source);
    std::vector<double> funnelTimes;
    std::vector<double> rmTimes;
    for (auto _ : state) {
        const std::string mine = base + "/through-the-funnel";
        const std::string theirs = base + "/through-rm";
        if (run({"cp", "-a", source, mine}) != 0 || run({"cp", "-a", source, theirs}) != 0) {
            state.SkipWithError("cp -a failed");
            break;
        }
        // Both copies on disk before either removal, and the two taking turns
        // to go first, so neither pays for the other's writeback.
        ::sync();
        DisposalFunnel::Request request;
        request.path = mine;
        request.lane = CleanDisposal::permanent;
        bool removed = false;
        double funnel = 0;
        double rm = 0;
        auto throughFunnel = [&] { funnel = secondsOf([&] { removed = DisposalFunnel::dispose(request).removed(); }); };
        auto throughRm = [&] { rm = secondsOf([&] { run({"rm", "-rf", theirs}); }); };
        if (state.iterations() % 2 == 0) {
            throughFunnel();
            ::sync();
            throughRm();
        } else {
            throughRm();
            ::sync();
            throughFunnel();
        }
        if (!removed) {
            state.SkipWithError("the funnel did not remove the folder");
            break;
        }
        state.SetIterationTime(funnel);
        funnelTimes.push_back(funnel);
        rmTimes.push_back(rm);
    }
    run({"rm", "-rf", base});
    const double funnelMedian = median(funnelTimes);
    const double rmMedian = median(rmTimes);
    if (!funnelTimes.empty() && rmMedian > 0) {
        state.counters["files"] = kFolders * kFilesPerFolder;
        state.counters["funnel_s"] = funnelMedian;
        state.counters["rm_rf_s"] = rmMedian;
        state.counters["ratio"] = funnelMedian / rmMedian;
        std::fprintf(stderr,
                     "\nremoval of %d files for good, %zu pairs by turns, load %s at the start, %s at the end\n"
                     "  permanent lane  min %.3f / median %.3f s\n"
                     "  rm -rf          min %.3f / median %.3f s\n"
                     "    funnel / rm   %.2f (goal 1.05: %s)\n",
                     kFolders * kFilesPerFolder, funnelTimes.size(), loadBefore.c_str(), loadNow().c_str(),
                     *std::min_element(funnelTimes.begin(), funnelTimes.end()), funnelMedian,
                     *std::min_element(rmTimes.begin(), rmTimes.end()), rmMedian, funnelMedian / rmMedian,
                     funnelMedian / rmMedian <= 1.05 ? "met" : "MISSED");
    }
}
BENCHMARK(BM_RemovalPermanentLaneVersusRmRf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The funnel's last line: made once per run, then matched for every item.
void BM_RemovalLastLineBuild(benchmark::State& state) {
    const Places& places = Places::current();
    for (auto _ : state) benchmark::DoNotOptimize(ProtectedPlaces::build(places));
}
BENCHMARK(BM_RemovalLastLineBuild)->Unit(benchmark::kMillisecond);

void BM_RemovalLastLineMatch(benchmark::State& state) {
    const auto& context = DisposalFunnel::processContext();
    const std::string home = Places::current().home();
    const std::vector<std::string> paths{home + "/.cache/google-chrome/Default/Cache/Cache_Data/f_000123",
                                         home + "/.ssh/id_ed25519", home + "/.local/share/Trash/files/report.pdf",
                                         "/var/tmp/build-1234/obj/main.o"};
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisposalFunnel::refusalFor(paths[index], context));
        index = (index + 1) % paths.size();
    }
}
BENCHMARK(BM_RemovalLastLineMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantry::bench
