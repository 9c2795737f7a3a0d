// The whole clean look (vantry_clean_probe) over generated Linux homes of
// about 50,000, 100,000, 200,000 and 800,000 files, each run a process of its
// own, by turns (A B, B A, …) with `du -s` of the same home, which reads the
// status of every file once: min and median of wall time, CPU time and peak
// memory with the ratio, the load, and the look's own memory per file of the
// home (its high-water mark above the resident memory it started from, and
// what malloc still holds with the snapshot alive), which should stay flat as
// the home grows. Each home is made once under $VANTRY_BENCH_CLEAN_HOME (for
// the 100,000-file home) or beside it with the size appended, and kept; a
// folder without the bench's marker is never written to. One home a
// benchmark: --benchmark_filter=BM_CleanLook/200k. scripts/bench-clean runs it.
#include "BenchRun.h"
#include "FilesBenchTree.h"
#include "ui/ValueFormatting.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <expected>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vantry::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = ".vantry-bench-home-v1";
constexpr int kPairs = 5;

struct HomeSize {
    const char* label;
    double scale;  // of the first home's 99,640 files
};

constexpr HomeSize kHome50k{"50k", 0.5};
constexpr HomeSize kHome100k{"100k", 1.0};
constexpr HomeSize kHome200k{"200k", 2.0};
constexpr HomeSize kHome800k{"800k", 8.0};

std::string benchHome(const HomeSize& size) {
    const char* given = std::getenv("VANTRY_BENCH_CLEAN_HOME");
    std::string first = given && *given ? given : "build/bench/clean-home";
    first = fs::absolute(first).lexically_normal().string();
    while (first.size() > 1 && first.back() == '/') first.pop_back();
    return size.scale == 1.0 ? first : first + "-" + size.label;
}

// ---- the home -------------------------------------------------------------

struct Generator {
    std::string home;
    double scale = 1.0;
    std::uint64_t state = 0x5eed;
    std::vector<char> buffer = std::vector<char>(64 * 1024, 'c');
    int files = 0;

    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    int scaled(int count) const { return std::max(1, static_cast<int>(std::lround(count * scale))); }

    void write(const std::string& relative, std::size_t bytes, int ageDays = 0) {
        fs::path path = home + "/" + relative;
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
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
        count = scaled(count);
        for (int index = 0; index < count; ++index) {
            char name[96];
            std::snprintf(name, sizeof name, "%s/%02x/%s%06d", folder.c_str(), index % fanout, prefix, index);
            write(name, size(), ageDays);
        }
    }
};

void writeHome(const std::string& home, double scale) {
    Generator make{home, scale};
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
    for (int index = 0; index < make.scaled(1'500); ++index) {
        const std::string name = "discarded-" + std::to_string(index) + ".txt";
        make.write(".local/share/Trash/files/" + name, make.size(), 5);
        std::ofstream(home + "/.local/share/Trash/info/" + name + ".trashinfo")
            << "[Trash Info]\nPath=/home/bench/Documents/" << name << "\nDeletionDate=2024-01-01T00:00:00\n";
    }
    for (int index = 0; index < make.scaled(300); ++index) {
        make.write("Downloads/file-" + std::to_string(index) + ".bin", make.size(), 400);
    }
    for (int index = 0; index < 40; ++index) make.write("Downloads/movie-" + std::to_string(index) + ".part", 4096, 30);
    make.spread("Documents/notes", 3'000, 16, "n", 30);
    std::ofstream(home + "/" + kMarker, std::ios::trunc) << make.files << "\n";
}

// The home's file count once it is complete (made now if need be), or why
// the bench will not touch the place. The marker is written first, so an
// unfinished home is completed by writing its files again.
std::expected<long, std::string> prepareHome(const std::string& home, double scale) {
    const std::string marker = home + "/" + kMarker;
    std::error_code error;
    fs::create_directories(fs::path(home).parent_path(), error);
    if (::mkdir(home.c_str(), 0755) == 0) {
        std::ofstream(marker) << "building\n";
    } else if (errno != EEXIST) {
        return std::unexpected("cannot make " + home);
    }
    struct stat info {};
    if (::lstat(marker.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::unexpected(home + " was not made by this bench (no " + kMarker +
                               "); set VANTRY_BENCH_CLEAN_HOME to another folder");
    }
    long files = std::atol(readText(marker).c_str());
    if (files > 0) return files;
    std::fprintf(stderr, "building %s...\n", home.c_str());
    writeHome(home, scale);
    return std::atol(readText(marker).c_str());
}

// ---- the measurement --------------------------------------------------------

// `env` sets the home's variables for the measured program alone.
std::vector<std::string> inHome(const std::string& home, std::vector<std::string> command) {
    std::vector<std::string> arguments{"env",
                                       "HOME=" + home,
                                       "XDG_CACHE_HOME=" + home + "/.cache",
                                       "XDG_CONFIG_HOME=" + home + "/.config",
                                       "XDG_DATA_HOME=" + home + "/.local/share",
                                       "XDG_STATE_HOME=" + home + "/.local/state"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

struct LookFigures {
    double seconds = 0;
    long long bytes = 0;
    double findings = 0;
    double beforeKiB = 0;
    double peakKiB = 0;
    double heapAfter = 0;
};

LookFigures lookFigures(const std::string& output) {
    LookFigures figures;
    std::istringstream in(output);
    in >> figures.seconds >> figures.bytes >> figures.findings >> figures.beforeKiB >> figures.peakKiB >>
        figures.heapAfter;
    return figures;
}

void BM_CleanLook(benchmark::State& state, const HomeSize& size) {
    const std::string loadBefore = loadLine();
    const std::string home = benchHome(size);
    auto files = prepareHome(home, size.scale);
    if (!files) {
        state.SkipWithError(files.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_clean_probe");
    for (auto _ : state) {
        auto runs = runByTurns(inHome(home, {probe, "look"}), {"du", "-s", home}, kPairs);
        if (!runs.ours.ran) state.SkipWithError("vantry_clean_probe failed");
        if (!runs.theirs.ran) state.SkipWithError("du failed");

        // The look's growth above where it started, and what it keeps, per file.
        std::vector<double> growthPerFile, keptPerFile;
        LookFigures first;
        for (const auto& output : runs.ours.outputs) {
            auto figures = lookFigures(output);
            if (growthPerFile.empty()) first = figures;
            growthPerFile.push_back((figures.peakKiB - figures.beforeKiB) * 1024.0 / static_cast<double>(*files));
            keptPerFile.push_back(figures.heapAfter / static_cast<double>(*files));
        }
        const double timeRatio = ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds());
        const double memoryRatio = ratio(runs.ours.medianPeak(), runs.theirs.medianPeak());
        std::fprintf(stderr,
                     "\nclean look of %s (%ld files)\n"
                     "  load average %s at the start, %s at the end; %u threads\n"
                     "  %.0f findings, %s found\n"
                     "  %d runs each by turns, min / median:\n",
                     home.c_str(), *files, loadBefore.c_str(), loadLine().c_str(),
                     std::thread::hardware_concurrency(), first.findings, formatByteCount(first.bytes).c_str(),
                     kPairs);
        printRow("clean look", runs.ours);
        printRow("du -s", runs.theirs);
        std::fprintf(stderr,
                     "    look / du      time %.2f   memory %.2f   cpu %.2f\n"
                     "    look memory    %.0f bytes a file above its start (median), %.0f a file kept after\n",
                     timeRatio, memoryRatio, ratio(Figures::median(runs.ours.cpu), Figures::median(runs.theirs.cpu)),
                     Figures::median(growthPerFile), Figures::median(keptPerFile));
        state.counters["files"] = static_cast<double>(*files);
        state.counters["look_s"] = runs.ours.medianSeconds();
        state.counters["look_MiB"] = runs.ours.medianPeak();
        state.counters["look_per_du_time"] = timeRatio;
        state.counters["look_per_du_memory"] = memoryRatio;
        state.counters["growth_bytes_per_file"] = Figures::median(growthPerFile);
        state.counters["kept_bytes_per_file"] = Figures::median(keptPerFile);
    }
}

#define CLEAN_LOOK(label, size) \
    BENCHMARK_CAPTURE(BM_CleanLook, label, size)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
CLEAN_LOOK(50k, kHome50k);
CLEAN_LOOK(100k, kHome100k);
CLEAN_LOOK(200k, kHome200k);
CLEAN_LOOK(800k, kHome800k);

}  // namespace
}  // namespace vantry::bench
