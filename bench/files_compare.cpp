// Side by side with the usual tools, each run a process of its own so its
// wall time and peak memory are its own: the inventory walk and the
// allocated-size pass (vantry_files_probe) against `gdu -np` on the 200,000-
// and the 800,000-file trees, and the duplicate ladder (walk and ladder in
// one process) against `jdupes -r -q`, every duplicate set checked against
// `sha256sum` of the files. Runs alternate between the programs, so a change
// of load on a shared machine falls on both; medians and minima are shown.
// scripts/bench-files installs the tools and runs this.
#include "BenchRun.h"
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

using DuplicateSets = std::set<std::set<std::string>>;

constexpr int kWalkRounds = 5;
constexpr int kLadderRounds = 3;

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
    const std::string probe = siblingProgram("vantry_files_probe");

    for (auto _ : state) {
        // sha256sum first: it also brings every file of the first tree into the page cache.
        Run oracle = runProgram({"sh", "-c", "find \"$1\" -type f -size +0c -print0 | xargs -0 -n 1000 -P 8 sha256sum",
                                 "sh", *small});
        auto smallWalks = compareWalks(*small, probe);
        auto largeWalks = compareWalks(*large, probe);

        Figures jdupes, ladder;
        std::string ladderOut = std::filesystem::temp_directory_path() / "vantry-bench-ladder-XXXXXX";
        // Written and removed only when made here: a failed mkstemp may leave
        // another's name in the template.
        const int ladderFd = ::mkstemp(ladderOut.data());
        if (ladderFd >= 0) ::close(ladderFd);
        for (int round = 0; round < kLadderRounds && ladderFd >= 0; ++round) {
            jdupes.add(runProgram({"jdupes", "-r", "-q", *small}));
            ladder.add(runProgram({probe, "ladder", *small, ladderOut}));
        }
        const auto expected = sha256Sets(oracle.output);
        const auto ours = ladderFd >= 0 ? ladderSets(ladderOut) : DuplicateSets{};
        if (ladderFd >= 0) ::unlink(ladderOut.c_str());
        const auto theirs = jdupes.ran ? jdupesSets(jdupes.outputs.back()) : DuplicateSets{};

        if (ladderFd < 0) {
            state.SkipWithError("cannot make a file for the ladder's output in the temporary folder");
        } else if (!smallWalks.gdu.ran || !jdupes.ran) {
            state.SkipWithError("gdu or jdupes is missing: run scripts/bench-files");
        } else if (!smallWalks.walk.ran || !ladder.ran) {
            state.SkipWithError("vantry_files_probe failed");
        }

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
