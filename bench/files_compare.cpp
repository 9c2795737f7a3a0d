// Side by side with the usual tools, each run a process of its own so its
// wall time and peak memory are its own: the inventory walk and the
// allocated-size pass (vantry_files_probe) against `gdu -np` on the 200,000-
// and the 800,000-file trees, and the duplicate ladder (walk and ladder in
// one process) against `jdupes -r -q`, every duplicate set checked against
// `sha256sum` of the files. Runs alternate between the programs, so a change
// of load on a shared machine falls on both; medians and minima are shown.
// scripts/bench-files installs the tools and runs this.
#include "FilesBenchTree.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace vantry::bench {
namespace {

using Clock = std::chrono::steady_clock;
using DuplicateSets = std::set<std::set<std::string>>;

constexpr int kWalkRounds = 5;
constexpr int kLadderRounds = 3;

// ---- running programs -----------------------------------------------------

struct Run {
    bool ran = false;  // started and exited 0
    double seconds = 0;
    double peakMB = 0;
    std::string output;
};

// Runs a program under GNU time: the peak memory a parent sees through wait4
// would also hold the pages of this large process that the child had before
// its exec; time's own are few.
Run runProgram(const std::vector<std::string>& givenArguments) {
    Run run;
    std::FILE* output = std::tmpfile();
    std::FILE* peak = std::tmpfile();
    if (!output || !peak) return run;
    const std::string peakPath = "/proc/self/fd/" + std::to_string(::fileno(peak));
    std::vector<std::string> arguments{"/usr/bin/time", "-f", "%M", "-o", peakPath};
    arguments.insert(arguments.end(), givenArguments.begin(), givenArguments.end());
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    auto start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::fileno(output), 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0) {
        std::fclose(output);
        std::fclose(peak);
        return run;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::rewind(peak);
    long peakKB = 0;
    if (std::fscanf(peak, "%ld", &peakKB) == 1) run.peakMB = static_cast<double>(peakKB) / 1024.0;
    std::fclose(peak);
    std::rewind(output);
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) run.output.append(buffer, got);
    std::fclose(output);
    return run;
}

struct Figures {
    bool ran = true;
    std::vector<double> seconds;
    std::vector<double> peaks;
    std::vector<std::string> outputs;

    void add(const Run& run) {
        ran = ran && run.ran;
        seconds.push_back(run.seconds);
        peaks.push_back(run.peakMB);
        outputs.push_back(run.output);
    }
    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    double medianSeconds() const { return median(seconds); }
    double minSeconds() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }
    double medianPeak() const { return median(peaks); }
    // The median of the first number each run printed (its own timing).
    double medianInside() const {
        std::vector<double> inside;
        for (const auto& text : outputs) inside.push_back(std::atof(text.c_str()));
        return median(inside);
    }
};

double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

const char* verdict(double value, double goal) { return value > 0 && value <= goal ? "met" : "MISSED"; }

std::string probePath() {
    char self[4096] = {};
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "vantry_files_probe";
    return (std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path() /
            "vantry_files_probe")
        .string();
}

// ---- duplicate sets -------------------------------------------------------

DuplicateSets setsFromGroups(const std::map<std::string, std::set<std::string>>& groups) {
    DuplicateSets sets;
    for (const auto& [key, paths] : groups) {
        if (paths.size() >= 2) sets.insert(paths);
    }
    return sets;
}

DuplicateSets ladderSets(const std::string& file) {
    std::map<std::string, std::set<std::string>> groups;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) groups[line.substr(0, tab)].insert(line.substr(tab + 1));
    }
    return setsFromGroups(groups);
}

DuplicateSets jdupesSets(const std::string& output) {
    DuplicateSets sets;
    std::set<std::string> current;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (current.size() >= 2) sets.insert(current);
            current.clear();
        } else {
            current.insert(line);
        }
    }
    if (current.size() >= 2) sets.insert(current);
    return sets;
}

DuplicateSets sha256Sets(const std::string& output) {
    std::map<std::string, std::set<std::string>> groups;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 66) groups[line.substr(0, 64)].insert(line.substr(66));
    }
    return setsFromGroups(groups);
}

// ---- the comparisons ------------------------------------------------------

struct WalkFigures {
    Figures gdu, walk, size;
    double items = 0;
};

WalkFigures compareWalks(const std::string& root, const std::string& probe) {
    WalkFigures figures;
    // Once each to warm the caches, not counted.
    runProgram({"gdu", "-np", root});
    runProgram({probe, "walk", root});
    for (int round = 0; round < kWalkRounds; ++round) {
        figures.gdu.add(runProgram({"gdu", "-np", root}));
        figures.walk.add(runProgram({probe, "walk", root}));
        figures.size.add(runProgram({probe, "size", root}));
    }
    if (!figures.walk.outputs.empty()) {
        double seconds = 0, items = 0;
        std::sscanf(figures.walk.outputs.front().c_str(), "%lf %lf", &seconds, &items);
        figures.items = items;
    }
    return figures;
}

void printWalks(const TreeShape& shape, const WalkFigures& figures, benchmark::State& state) {
    const double timeRatio = ratio(figures.walk.medianSeconds(), figures.gdu.medianSeconds());
    const double memoryRatio = ratio(figures.walk.medianPeak(), figures.gdu.medianPeak());
    const double bytesPerFile = figures.items > 0 ? figures.walk.medianPeak() * 1048576.0 / figures.items : 0;
    const double sizeRatio = ratio(figures.size.medianSeconds(), figures.walk.medianSeconds());
    std::fprintf(stderr,
                 "tree %s (%.0f items)\n"
                 "  gdu -np          median %7.3f s   min %7.3f s   peak %7.1f MiB\n"
                 "  inventory walk   median %7.3f s   min %7.3f s   peak %7.1f MiB   (inside the process %.3f s)\n"
                 "  allocated size   median %7.3f s   min %7.3f s   peak %7.1f MiB   (inside the process %.3f s)\n"
                 "    walk / gdu     time %.2f (min %.2f; goal 0.6: %s)   memory %.2f (goal 0.5: %s)\n"
                 "    walk memory    %.0f bytes per file (goal 250: %s)\n"
                 "    size / walk    time %.2f (goal 1.0: %s)\n",
                 shape.name, figures.items, figures.gdu.medianSeconds(), figures.gdu.minSeconds(),
                 figures.gdu.medianPeak(), figures.walk.medianSeconds(), figures.walk.minSeconds(),
                 figures.walk.medianPeak(), figures.walk.medianInside(), figures.size.medianSeconds(),
                 figures.size.minSeconds(), figures.size.medianPeak(), figures.size.medianInside(), timeRatio,
                 ratio(figures.walk.minSeconds(), figures.gdu.minSeconds()), verdict(timeRatio, 0.6), memoryRatio,
                 verdict(memoryRatio, 0.5), bytesPerFile, verdict(bytesPerFile, 250), sizeRatio,
                 verdict(sizeRatio, 1.0));
    const std::string prefix = shape.name;
    state.counters[prefix + "_walk_per_gdu_time"] = timeRatio;
    state.counters[prefix + "_walk_per_gdu_memory"] = memoryRatio;
    state.counters[prefix + "_walk_bytes_per_file"] = bytesPerFile;
    state.counters[prefix + "_size_per_walk_time"] = sizeRatio;
}

void BM_FilesVersusTools(benchmark::State& state) {
    double load[1] = {0};
    ::getloadavg(load, 1);
    auto small = prepareTree(kTree200k);
    auto large = prepareTree(kTree800k);
    if (!small || !large) {
        state.SkipWithError((small ? large.error() : small.error()).c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = probePath();

    for (auto _ : state) {
        // sha256sum first: it also brings every file of the first tree into the page cache.
        Run oracle = runProgram({"sh", "-c", "find \"$1\" -type f -size +0c -print0 | xargs -0 -n 1000 -P 8 sha256sum",
                                 "sh", *small});
        auto smallWalks = compareWalks(*small, probe);
        auto largeWalks = compareWalks(*large, probe);

        Figures jdupes, ladder;
        std::string ladderOut = std::filesystem::temp_directory_path() / "vantry-bench-ladder-XXXXXX";
        int ladderFd = ::mkstemp(ladderOut.data());
        if (ladderFd >= 0) ::close(ladderFd);
        for (int round = 0; round < kLadderRounds; ++round) {
            jdupes.add(runProgram({"jdupes", "-r", "-q", *small}));
            ladder.add(runProgram({probe, "ladder", *small, ladderOut}));
        }
        const auto expected = sha256Sets(oracle.output);
        const auto ours = ladderSets(ladderOut);
        ::unlink(ladderOut.c_str());
        const auto theirs = jdupes.ran ? jdupesSets(jdupes.outputs.back()) : DuplicateSets{};

        if (!smallWalks.gdu.ran || !jdupes.ran) state.SkipWithError("gdu or jdupes is missing: run scripts/bench-files");
        if (!smallWalks.walk.ran || !ladder.ran) state.SkipWithError("vantry_files_probe failed");

        std::vector<double> ladderAlone;
        for (const auto& text : ladder.outputs) {
            double walked = 0, laddered = 0;
            std::sscanf(text.c_str(), "%lf %lf", &walked, &laddered);
            ladderAlone.push_back(laddered);
        }
        const double ladderTime = ratio(ladder.medianSeconds(), jdupes.medianSeconds());
        const double ladderMemory = ratio(ladder.medianPeak(), jdupes.medianPeak());
        const bool same = ours == expected && theirs == expected;

        std::fprintf(stderr,
                     "\nfiles comparison: 1-minute load average %.2f at the start (%s), %u threads\n",
                     load[0], load[0] < 0.5 ? "quiet" : "busy; quiet is below 0.5",
                     std::thread::hardware_concurrency());
        printWalks(kTree200k, smallWalks, state);
        printWalks(kTree800k, largeWalks, state);
        std::fprintf(stderr,
                     "duplicates in %s\n"
                     "  jdupes -r -q     median %7.3f s   min %7.3f s   peak %7.1f MiB\n"
                     "  walk + ladder    median %7.3f s   min %7.3f s   peak %7.1f MiB   (ladder alone %.3f s)\n"
                     "    ladder / jdupes  time %.2f (goal 0.25: %s)   memory %.2f (goal 1.0: %s)\n"
                     "  duplicate sets: sha256sum %zu, ladder %zu, jdupes %zu: %s\n",
                     kTree200k.name, jdupes.medianSeconds(), jdupes.minSeconds(), jdupes.medianPeak(),
                     ladder.medianSeconds(), ladder.minSeconds(), ladder.medianPeak(), Figures::median(ladderAlone),
                     ladderTime, verdict(ladderTime, 0.25), ladderMemory, verdict(ladderMemory, 1.0), expected.size(),
                     ours.size(), theirs.size(), same ? "same" : "DIFFERENT");
        state.counters["load_average"] = load[0];
        state.counters["ladder_per_jdupes_time"] = ladderTime;
        state.counters["ladder_per_jdupes_memory"] = ladderMemory;
        state.counters["sets"] = static_cast<double>(expected.size());
        state.counters["sets_match"] = same ? 1 : 0;
    }
}
BENCHMARK(BM_FilesVersusTools)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
