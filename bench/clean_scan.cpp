// The whole clean look over a generated Linux home beside `bleachbit
// --preview` with the cleaners of the same places (the user cache folder,
// the browsers' caches, thumbnails and the Trash): wall time and peak memory
// of each, both as processes of their own, five runs each by turns. The
// home (about 100,000 files) is made once under $VANTRY_BENCH_CLEAN_HOME and
// kept. scripts/bench-clean installs BleachBit and runs this.
#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"
#include "files/ScanScope.h"
#include "ui/ValueFormatting.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vantry::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildVariable = "VANTRY_BENCH_CLEAN_CHILD";
constexpr const char* kMarker = ".vantry-bench-home-v1";

std::string benchHome() {
    const char* given = std::getenv("VANTRY_BENCH_CLEAN_HOME");
    return given && *given ? given : "build/bench/clean-home";
}

std::vector<std::string> homeEnvironment(const std::string& home) {
    return {"HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache", "XDG_CONFIG_HOME=" + home + "/.config",
            "XDG_DATA_HOME=" + home + "/.local/share", "XDG_STATE_HOME=" + home + "/.local/state"};
}

// ---- the home -------------------------------------------------------------

struct Generator {
    std::string home;
    std::uint64_t state = 0x5eed;
    std::vector<char> buffer = std::vector<char>(64 * 1024, 'c');
    int files = 0;

    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    void write(const std::string& relative, std::size_t bytes, int ageDays = 0) {
        fs::path path = home + "/" + relative;
        fs::create_directories(path.parent_path());
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        for (std::size_t left = bytes; left > 0;) {
            auto chunk = std::min(left, buffer.size());
            if (::write(fd, buffer.data(), chunk) < 0) break;
            left -= chunk;
        }
        if (ageDays > 0) {
            timespec times[2]{};
            times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - static_cast<time_t>(ageDays) * 86400;
            ::futimens(fd, times);
        }
        ::close(fd);
        ++files;
    }

    // Mostly small, now and then up to 64 KiB, as caches are.
    std::size_t size() { return next() % 8 == 0 ? 8192 + next() % (56 * 1024) : 256 + next() % 6000; }

    void spread(const std::string& folder, int count, int fanout, const char* prefix, int ageDays = 0) {
        for (int index = 0; index < count; ++index) {
            char name[96];
            std::snprintf(name, sizeof name, "%s/%02x/%s%06d", folder.c_str(), index % fanout, prefix, index);
            write(name, size(), ageDays);
        }
    }
};

void makeHome(const std::string& home) {
    if (fs::exists(home + "/" + kMarker)) return;
    fs::remove_all(home);
    Generator make{home};
    make.spread(".cache/google-chrome/Default/Cache/Cache_Data", 30'000, 1, "f_");
    make.spread(".cache/google-chrome/Default/Code Cache/js", 8'000, 64, "");
    make.spread(".config/google-chrome/Default/GPUCache", 200, 1, "data_");
    make.spread(".cache/mozilla/firefox/abcd1234.default-esr/cache2/entries", 22'000, 1, "E");
    make.spread(".cache/pip/http-v2", 10'000, 256, "");
    make.spread(".cache/thumbnails/normal", 6'000, 1, "t");
    make.spread(".cache/thumbnails/large", 2'000, 1, "t");
    make.spread(".npm/_cacache/content-v2/sha512", 14'000, 256, "");
    make.spread(".cache/fontconfig", 300, 1, "cache-");
    make.spread(".cache/mesa_shader_cache", 1'500, 64, "");
    make.spread(".cache/gnome-software/icons", 800, 1, "icon-");
    for (int index = 0; index < 1'500; ++index) {
        const std::string name = "discarded-" + std::to_string(index) + ".txt";
        make.write(".local/share/Trash/files/" + name, make.size(), 5);
        std::ofstream(home + "/.local/share/Trash/info/" + name + ".trashinfo")
            << "[Trash Info]\nPath=/home/bench/Documents/" << name << "\nDeletionDate=2024-01-01T00:00:00\n";
    }
    for (int index = 0; index < 300; ++index) make.write("Downloads/file-" + std::to_string(index) + ".bin", make.size(), 400);
    for (int index = 0; index < 40; ++index) make.write("Downloads/movie-" + std::to_string(index) + ".part", 4096, 30);
    make.spread("Documents/notes", 3'000, 16, "n", 30);
    std::ofstream(home + "/" + kMarker) << make.files << "\n";
}

// ---- the measured child ----------------------------------------------------

void runLook() {
    ScanScope::setCurrent(true);
    CleanScanContext context;
    context.homeDirectory = std::getenv("HOME");
    context.hasFullDiskAccess = true;
    context.hasPrivilegedHelper = false;
    context.runningBundleIDs = CleanScanner::runningBundleIDs();
    context.installedBundleIDs = std::set<std::string>{};
    context.now = std::chrono::system_clock::now();
    CleanScanner scanner([] { return ScanDurationEstimate{}; }, [](const auto&) {});
    auto start = Clock::now();
    auto snapshot = scanner.scan(CleanFleet::standard(), context, [](const CleanScanProgress&) {});
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %lld %zu\n", seconds, static_cast<long long>(snapshot.totalBytes()), snapshot.findings.size());
    std::fflush(stdout);
}

struct ChildMode {
    ChildMode() {
        if (std::getenv(kChildVariable)) {
            runLook();
            std::_Exit(0);
        }
    }
} childMode;

// ---- running programs -----------------------------------------------------

struct Run {
    bool started = false;
    double seconds = 0;
    double peakMB = 0;
    std::string output;
};

Run run(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
    Run result;
    char outputPath[] = "/tmp/vantry-bench-cleanXXXXXX";
    int output = ::mkstemp(outputPath);
    if (output < 0) return result;
    ::unlink(outputPath);
    // The given variables replace inherited ones of the same name.
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view inherited(*entry);
        auto name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                                    [&](const std::string& given) { return given.starts_with(name); });
        if (!replaced) environment.emplace_back(inherited);
    }
    // Under GNU time: a spawned child's own peak would also count the pages
    // of this process it shared before its exec.
    std::FILE* peak = std::tmpfile();
    if (!peak) {
        ::close(output);
        return result;
    }
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o",
                                   "/proc/self/fd/" + std::to_string(::fileno(peak))};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (const auto& argument : timed) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    auto start = Clock::now();
    int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed == 0) {
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::rewind(peak);
        long peakKB = 0;
        if (std::fscanf(peak, "%ld", &peakKB) == 1) result.peakMB = static_cast<double>(peakKB) / 1024.0;
        ::lseek(output, 0, SEEK_SET);
        char chunk[65536];
        for (ssize_t got; (got = ::read(output, chunk, sizeof chunk)) > 0;) result.output.append(chunk, got);
    }
    std::fclose(peak);
    ::close(output);
    return result;
}

// Runs of both programs by turns (A B, B A, …), so a change of load on a
// shared machine falls on both alike.
constexpr int kPairs = 5;

struct Turns {
    std::vector<Run> ours, theirs;
};

Turns byTurns(const std::vector<std::string>& ours, const std::vector<std::string>& oursEnvironment,
              const std::vector<std::string>& theirs, const std::vector<std::string>& theirsEnvironment) {
    Turns turns;
    for (int pair = 0; pair < kPairs; ++pair) {
        if (pair % 2 == 0) {
            turns.ours.push_back(run(ours, oursEnvironment));
            turns.theirs.push_back(run(theirs, theirsEnvironment));
        } else {
            turns.theirs.push_back(run(theirs, theirsEnvironment));
            turns.ours.push_back(run(ours, oursEnvironment));
        }
    }
    return turns;
}

// The run of median wall time, and the least and median of both figures.
struct Summary {
    Run median;
    double minSeconds = 0, minPeak = 0, medianPeak = 0;
    bool allStarted = true;
};

Summary summarize(std::vector<Run> runs) {
    Summary summary;
    for (const auto& one : runs) summary.allStarted = summary.allStarted && one.started;
    std::vector<double> peaks;
    for (const auto& one : runs) peaks.push_back(one.peakMB);
    std::sort(peaks.begin(), peaks.end());
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    summary.median = runs[runs.size() / 2];
    summary.minSeconds = runs.front().seconds;
    summary.minPeak = peaks.front();
    summary.medianPeak = peaks[peaks.size() / 2];
    return summary;
}

std::string recoverable(const std::string& output) {
    const std::string label = "Disk space to be recovered: ";
    auto at = output.rfind(label);
    if (at == std::string::npos) return "?";
    auto end = output.find('\n', at);
    return output.substr(at + label.size(), end == std::string::npos ? std::string::npos : end - at - label.size());
}

void BM_CleanScanVersusBleachBit(benchmark::State& state) {
    const std::string home = fs::absolute(benchHome()).string();
    makeHome(home);
    auto environment = homeEnvironment(home);
    const std::vector<std::string> bleachbit{"bleachbit",          "--preview",        "system.cache",
                                             "system.trash",       "thumbnails.cache", "google_chrome.cache",
                                             "chromium.cache",     "firefox.cache"};
    for (auto _ : state) {
        auto childEnvironment = environment;
        childEnvironment.push_back(std::string(kChildVariable) + "=1");
        double load[3] = {};
        ::getloadavg(load, 3);
        // This program by its path: under time, /proc/self would be time.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        auto turns = byTurns({self}, childEnvironment, bleachbit, environment);
        const Summary ours = summarize(turns.ours);
        const Summary theirs = summarize(turns.theirs);
        double oursSeconds = 0;
        long long oursBytes = 0;
        std::size_t findings = 0;
        std::sscanf(ours.median.output.c_str(), "%lf %lld %zu", &oursSeconds, &oursBytes, &findings);
        std::printf("%d runs each by turns, min / median; load average %.2f %.2f %.2f at the start\n", kPairs,
                    load[0], load[1], load[2]);
        std::printf("clean look: %zu findings, %s found, wall %.3f / %.3f s, peak %.1f / %.1f MB\n", findings,
                    formatByteCount(oursBytes).c_str(), ours.minSeconds, ours.median.seconds, ours.minPeak,
                    ours.medianPeak);
        state.counters["ours_s"] = ours.median.seconds;
        state.counters["ours_MB"] = ours.medianPeak;
        if (!theirs.allStarted) {
            std::printf("skipped: bleachbit missing\n");
            continue;
        }
        std::printf("bleachbit --preview: %s to be recovered, wall %.3f / %.3f s, peak %.1f / %.1f MB\n",
                    recoverable(theirs.median.output).c_str(), theirs.minSeconds, theirs.median.seconds,
                    theirs.minPeak, theirs.medianPeak);
        const double timeRatio = ours.median.seconds / theirs.median.seconds;
        const double memoryRatio = ours.medianPeak / theirs.medianPeak;
        std::printf("time ratio %.3f (at most 0.1 asked), memory ratio %.3f (at most 0.5 asked)\n", timeRatio,
                    memoryRatio);
        state.counters["bleachbit_s"] = theirs.median.seconds;
        state.counters["bleachbit_MB"] = theirs.medianPeak;
        state.counters["time_ratio"] = timeRatio;
        state.counters["memory_ratio"] = memoryRatio;
    }
}
BENCHMARK(BM_CleanScanVersusBleachBit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
