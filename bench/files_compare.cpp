// Side by side with the usual tools, each run a process of its own so its
// wall time, CPU time and peak memory are its own: the inventory walk
// (vantry_files_probe) against `gdu -np` on every shape of tree at 200,000
// and 800,000 files, with the allocated-size pass alone, and the duplicate
// ladder (walk and ladder in one process) against `jdupes -r -q` on the even
// and uneven trees, every duplicate set checked against `sha256sum` of the
// files. The programs run by turns (A B, B A, …), so a change of load on a
// shared machine falls on both; minima and medians are shown with the load.
// One tree a benchmark: --benchmark_filter=BM_FilesVersusTools/uneven_800k.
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

constexpr int kWalkPairs = 7;
constexpr int kSizeRounds = 3;
constexpr int kLadderPairs = 3;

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

// The inventory walk against `gdu -np` by turns, then the allocated-size pass
// alone, on one tree.
void BM_FilesVersusTools(benchmark::State& state, const TreeShape& shape) {
    const std::string loadBefore = loadLine();
    auto root = prepareTree(shape);
    if (!root) {
        state.SkipWithError(root.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_files_probe");
    for (auto _ : state) {
        auto walks = runByTurns({probe, "walk", *root}, {"gdu", "-np", *root}, kWalkPairs);
        Figures size;
        for (int round = 0; round < kSizeRounds; ++round) size.add(runProgram({probe, "size", *root}));
        if (!walks.theirs.ran) state.SkipWithError("gdu is missing: run scripts/bench-files");
        if (!walks.ours.ran || !size.ran) state.SkipWithError("vantry_files_probe failed");
        double seconds = 0, items = 0;
        if (!walks.ours.outputs.empty()) std::sscanf(walks.ours.outputs.front().c_str(), "%lf %lf", &seconds, &items);
        const long found = findCount(*root);

        const double timeRatio = ratio(walks.ours.medianSeconds(), walks.theirs.medianSeconds());
        const double memoryRatio = ratio(walks.ours.medianPeak(), walks.theirs.medianPeak());
        const double spread = ratio(Figures::most(walks.ours.seconds), walks.ours.minSeconds());
        std::fprintf(stderr,
                     "\ntree %s (%s)\n"
                     "  load average %s at the start, %s at the end; %u threads\n"
                     "  items: walk %.0f, find %ld (%s)\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), loadBefore.c_str(), loadLine().c_str(),
                     std::thread::hardware_concurrency(), items, found,
                     static_cast<long>(items) == found ? "same" : "DIFFERENT", kWalkPairs);
        printRow("inventory walk", walks.ours);
        printRow("gdu -np", walks.theirs);
        printRow("allocated size", size);
        std::fprintf(stderr,
                     "    walk / gdu   time %.2f (goal 0.5: %s)   memory %.2f (goal 0.3: %s)   cpu %.2f\n"
                     "    walk runs    slowest / fastest %.2f (goal 1.5: %s)\n",
                     timeRatio, verdict(timeRatio, 0.5), memoryRatio, verdict(memoryRatio, 0.3),
                     ratio(Figures::median(walks.ours.cpu), Figures::median(walks.theirs.cpu)), spread,
                     verdict(spread, 1.5));
        state.counters["walk_per_gdu_time"] = timeRatio;
        state.counters["walk_per_gdu_memory"] = memoryRatio;
        state.counters["walk_slowest_per_fastest"] = spread;
        state.counters["items"] = items;
        state.counters["find_items"] = static_cast<double>(found);
    }
}

// The walk and the duplicate ladder (one process) against `jdupes -r -q` by
// turns on one tree, every duplicate set checked against `sha256sum`.
void BM_FilesDuplicatesVersusJdupes(benchmark::State& state, const TreeShape& shape) {
    const std::string loadBefore = loadLine();
    auto root = prepareTree(shape);
    if (!root) {
        state.SkipWithError(root.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::string probe = siblingProgram("vantry_files_probe");
    for (auto _ : state) {
        // sha256sum first: it also brings every file of the tree into the page cache.
        Run oracle = runProgram({"sh", "-c", "find \"$1\" -type f -size +0c -print0 | xargs -0 -n 1000 -P 8 sha256sum",
                                 "sh", *root});
        std::string ladderOut = std::filesystem::temp_directory_path() / "vantry-bench-ladder-XXXXXX";
        // Written and removed only when made here: a failed mkstemp may leave
        // another's name in the template.
        const int ladderFd = ::mkstemp(ladderOut.data());
        if (ladderFd < 0) {
            state.SkipWithError("cannot make a file for the ladder's output in the temporary folder");
            continue;
        }
        ::close(ladderFd);
        auto runs = runByTurns({probe, "ladder", *root, ladderOut}, {"jdupes", "-r", "-q", *root}, kLadderPairs);
        const auto expected = sha256Sets(oracle.output);
        const auto ours = ladderSets(ladderOut);
        ::unlink(ladderOut.c_str());
        const auto theirs = runs.theirs.ran ? jdupesSets(runs.theirs.outputs.back()) : DuplicateSets{};
        if (!runs.theirs.ran) state.SkipWithError("jdupes is missing: run scripts/bench-files");
        if (!runs.ours.ran) state.SkipWithError("vantry_files_probe failed");

        std::vector<double> ladderAlone;
        for (const auto& text : runs.ours.outputs) {
            double walked = 0, laddered = 0;
            std::sscanf(text.c_str(), "%lf %lf", &walked, &laddered);
            ladderAlone.push_back(laddered);
        }
        const double timeRatio = ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds());
        const double memoryRatio = ratio(runs.ours.medianPeak(), runs.theirs.medianPeak());
        const bool same = ours == expected && theirs == expected;
        std::fprintf(stderr,
                     "\nduplicates in %s (%s)\n"
                     "  load average %s at the start, %s at the end; %u threads\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), loadBefore.c_str(), loadLine().c_str(),
                     std::thread::hardware_concurrency(), kLadderPairs);
        printRow("walk + ladder", runs.ours);
        printRow("jdupes -r -q", runs.theirs);
        std::fprintf(stderr,
                     "    ladder alone %.3f s (median)\n"
                     "    ours / jdupes  time %.2f (goal 0.2: %s)   memory %.2f (goal 0.9: %s)\n"
                     "  duplicate sets: sha256sum %zu, ladder %zu, jdupes %zu: %s\n",
                     Figures::median(ladderAlone), timeRatio, verdict(timeRatio, 0.2), memoryRatio,
                     verdict(memoryRatio, 0.9), expected.size(), ours.size(), theirs.size(),
                     same ? "same" : "DIFFERENT");
        state.counters["ladder_per_jdupes_time"] = timeRatio;
        state.counters["ladder_per_jdupes_memory"] = memoryRatio;
        state.counters["sets"] = static_cast<double>(expected.size());
        state.counters["sets_match"] = same ? 1 : 0;
    }
}

#define FILES_VERSUS_TOOLS(label, shape) \
    BENCHMARK_CAPTURE(BM_FilesVersusTools, label, shape)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
FILES_VERSUS_TOOLS(even_200k, kTree200k);
FILES_VERSUS_TOOLS(even_800k, kTree800k);
FILES_VERSUS_TOOLS(uneven_200k, kUneven200k);
FILES_VERSUS_TOOLS(uneven_800k, kUneven800k);
FILES_VERSUS_TOOLS(flat_200k, kFlat200k);
FILES_VERSUS_TOOLS(flat_800k, kFlat800k);
FILES_VERSUS_TOOLS(chain_200k, kChain200k);
FILES_VERSUS_TOOLS(chain_800k, kChain800k);

#define FILES_DUPLICATES(label, shape)                                                                         \
    BENCHMARK_CAPTURE(BM_FilesDuplicatesVersusJdupes, label, shape)->Iterations(1)->Unit(benchmark::kSecond) \
        ->UseRealTime()
FILES_DUPLICATES(even_200k, kTree200k);
FILES_DUPLICATES(uneven_200k, kUneven200k);
FILES_DUPLICATES(uneven_800k, kUneven800k);

}  // namespace
}  // namespace vantry::bench
