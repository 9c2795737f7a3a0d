// Side by side with the system's plain tools, each run a process of its own
// so its wall time, CPU time and peak memory are its own: the inventory walk
// (vantry_files_probe) against `du -s`, which reads the status of every file
// once, and `gdu -np`, pinned to cores 8-15 (or VANTRY_BENCH_CORES) and not, on every shape of tree
// at 200,000 and 800,000 files and on one folder of 1,000,000, with the
// allocated-size pass alone, and the floor the walk is graded against
// beside them: a bare walk (getdents64 and statx, nothing kept) on one
// thread, whose CPU the walk's is held to on the even and uneven trees, and
// on one thread a core, whose time the walk's is held to on the deep
// trees (the chain and the 2,000,000 files in 200,000 folders); the same
// parallel walk keeping every entry, the least the inventory's work costs
// on many cores, which the walk's CPU and time are held to as well; and the
// duplicate ladder (walk and ladder in one process) against a `find | xargs -P sha256sum` pipeline on the even and
// uneven trees, every duplicate set checked against that pipeline's sums,
// and against `jdupes -r -q`, pinned and not, every set checked against jdupes' sets. The
// programs run by turns (A B, B A, …; A B C, C B A, …), so a change of load on a shared machine
// falls on both; minima and medians are shown with the load.
// One tree a benchmark: --benchmark_filter=BM_FilesVersusTools/uneven_800k (or uneven_800k_pinned).
// scripts/bench-files runs this.
#include "BenchRun.h"
#include "FilesBenchTree.h"
#include "platform/ConcurrentPerform.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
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

DuplicateSets sha256Sets(const std::string& output) {
    std::map<std::string, std::set<std::string>> groups;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 66) groups[line.substr(0, 64)].insert(line.substr(66));
    }
    return setsFromGroups(groups);
}

// jdupes prints each set as its paths, one a line, sets apart by a blank line.
DuplicateSets jdupesSets(const std::string& output) {
    DuplicateSets sets;
    std::set<std::string> current;
    std::istringstream in(output);
    for (std::string line;; ) {
        const bool more = static_cast<bool>(std::getline(in, line));
        if (!more || line.empty()) {
            if (current.size() >= 2) sets.insert(current);
            current.clear();
            if (!more) break;
            continue;
        }
        current.insert(line);
    }
    return sets;
}

// The probe prints its figures on the first line, then its sets as jdupes does.
DuplicateSets ladderSets(const std::string& output) {
    const auto firstLine = output.find('\n');
    return firstLine == std::string::npos ? DuplicateSets{} : jdupesSets(output.substr(firstLine + 1));
}

// ---- the comparisons ------------------------------------------------------

// The tree of `shape`; when it cannot be made, the benchmark says why and
// runs its loop empty.
std::optional<std::string> treeOrSkip(benchmark::State& state, const TreeShape& shape) {
    auto root = prepareTree(shape);
    if (root) return *std::move(root);
    state.SkipWithError(root.error().c_str());
    for (auto _ : state) {
    }
    return std::nullopt;
}

// Ours over theirs, by the medians of the runs.
double medianTimeRatio(const Pairing& runs) { return ratio(runs.ours.medianSeconds(), runs.theirs.medianSeconds()); }
double medianMemoryRatio(const Pairing& runs) { return ratio(runs.ours.medianPeak(), runs.theirs.medianPeak()); }

// The inventory walk against `du -s` and `gdu -np` by turns, then the
// allocated-size pass alone, on one tree; all on `cores` when given.
void BM_FilesVersusTools(benchmark::State& state, const TreeShape& shape, bool pinned) {
    const std::string cores = pinned ? benchCores() : "";
    const std::string loadBefore = loadLine();
    const auto root = treeOrSkip(state, shape);
    if (!root) return;
    const std::string probe = siblingProgram("vantry_files_probe");
    for (auto _ : state) {
        auto runs = runAllByTurns({pinnedTo(cores, {probe, "walk", *root}), pinnedTo(cores, {"du", "-s", *root}),
                                   pinnedTo(cores, {"gdu", "-np", *root}), pinnedTo(cores, {probe, "bare", *root}),
                                   pinnedTo(cores, {probe, "bare-parallel", *root}),
                                   pinnedTo(cores, {probe, "bare-kept", *root})},
                                  kWalkPairs);
        const Pairing walks{runs[0], runs[1]};
        const Figures& gdu = runs[2];
        const Figures& bare = runs[3];
        const Figures& bareParallel = runs[4];
        const Figures& bareKept = runs[5];
        Figures size;
        for (int round = 0; round < kSizeRounds; ++round) size.add(runProgram(pinnedTo(cores, {probe, "size", *root})));
        if (!walks.theirs.ran) state.SkipWithError("du failed");
        if (!gdu.ran) state.SkipWithError("gdu failed");
        if (!walks.ours.ran || !size.ran || !bare.ran || !bareParallel.ran || !bareKept.ran) {
            state.SkipWithError("vantry_files_probe failed");
        }
        double seconds = 0, items = 0;
        if (!walks.ours.outputs.empty()) std::sscanf(walks.ours.outputs.front().c_str(), "%lf %lf", &seconds, &items);
        const long found = findCount(*root);

        const double timeRatio = medianTimeRatio(walks);
        const double memoryRatio = medianMemoryRatio(walks);
        const double gduRatio = medianOfRunRatios(walks.ours, gdu);
        const double spread = ratio(Figures::most(walks.ours.seconds), walks.ours.minSeconds());
        std::fprintf(stderr,
                     "\ntree %s (%s), %s\n"
                     "  load average %s at the start, %s at the end; %u cores\n"
                     "  items: walk %.0f, find %ld (%s)\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), !cores.empty() ? ("pinned to cores " + cores).c_str()
                                                                 : "unpinned",
                     loadBefore.c_str(), loadLine().c_str(), static_cast<unsigned>(usableCores()), items, found,
                     static_cast<long>(items) == found ? "same" : "DIFFERENT", kWalkPairs);
        printRow("inventory walk", walks.ours);
        printRow("du -s", walks.theirs);
        printRow("gdu -np", gdu);
        printRow("bare, one thread", bare);
        printRow("bare, parallel", bareParallel);
        printRow("bare, kept", bareKept);
        printRow("allocated size", size);
        // The floor: the walk's CPU against one thread's bare walk where the
        // folders are many and shallow, its time against the bare parallel
        // walk's where folders go deep.
        const double bareCpu = ratio(Figures::median(walks.ours.cpu), Figures::median(bare.cpu));
        const double bareTime = ratio(walks.ours.medianSeconds(), bareParallel.medianSeconds());
        const bool cpuGraded = shape.layout == TreeLayout::even || shape.layout == TreeLayout::uneven;
        const bool timeGraded = shape.layout == TreeLayout::chain || shape.layout == TreeLayout::deep;
        std::fprintf(stderr,
                     "    walk / bare  cpu %.2f against one thread (goal 1.15: %s)   time %.2f against the parallel "
                     "one (goal 1.15: %s)\n",
                     bareCpu, cpuGraded ? verdict(bareCpu, 1.15) : "not graded on this shape", bareTime,
                     timeGraded ? verdict(bareTime, 1.15) : "not graded on this shape");
        // A parallel walk that keeps what it reads pays for the cores it
        // shares (the kernel's locks, the allocator's, the first touch of
        // each page) even when it does nothing else: that floor, beside the
        // one-thread one, and the walk against it.
        const double keptCpu = ratio(Figures::median(walks.ours.cpu), Figures::median(bareKept.cpu));
        const double keptTime = ratio(walks.ours.medianSeconds(), bareKept.medianSeconds());
        const double floorCpu = ratio(Figures::median(bareKept.cpu), Figures::median(bare.cpu));
        std::fprintf(stderr,
                     "    walk / kept  cpu %.2f (goal 1.15: %s)   time %.2f (goal 1.15: %s)   the kept walk's own cpu "
                     "%.2f against one thread\n",
                     keptCpu, cpuGraded ? verdict(keptCpu, 1.15) : "not graded on this shape", keptTime,
                     timeGraded ? verdict(keptTime, 1.15) : "not graded on this shape", floorCpu);
        std::fprintf(stderr,
                     "    walk / gdu   time %.2f, the median of the runs' ratios (goal 0.35: %s)   memory %.2f\n"
                     "    walk / du    time %.2f   memory %.2f   cpu %.2f\n"
                     "    walk runs    slowest / fastest %.2f (goal 1.5: %s); du's %.2f beside them\n"
                     "                 the host took %.1f %% of the cores during the slowest walk, %.1f %% "
                     "during the fastest\n",
                     gduRatio, verdict(gduRatio, 0.35), medianMemoryRatio({walks.ours, gdu}), timeRatio, memoryRatio,
                     ratio(Figures::median(walks.ours.cpu), Figures::median(walks.theirs.cpu)), spread,
                     verdict(spread, 1.5), ratio(Figures::most(walks.theirs.seconds), walks.theirs.minSeconds()),
                     100 * walks.ours.stolenInSlowest(), 100 * walks.ours.stolenInFastest());
        state.counters["walk_per_gdu_time"] = gduRatio;
        state.counters["walk_per_du_time"] = timeRatio;
        state.counters["walk_per_du_memory"] = memoryRatio;
        state.counters["walk_slowest_per_fastest"] = spread;
        state.counters["walk_per_bare_cpu"] = bareCpu;
        state.counters["walk_per_bare_parallel_time"] = bareTime;
        state.counters["walk_per_bare_kept_cpu"] = keptCpu;
        state.counters["walk_per_bare_kept_time"] = keptTime;
        state.counters["bare_kept_per_bare_cpu"] = floorCpu;
        state.counters["items"] = items;
        state.counters["find_items"] = static_cast<double>(found);
    }
}

// The walk and the duplicate ladder (one process) against checksumming every
// file that is not empty with `sha256sum`, as many at once as there are
// threads, by turns on one tree; the pipeline's sums are also what the
// ladder's duplicate sets are checked against.
void BM_FilesDuplicatesVersusChecksums(benchmark::State& state, const TreeShape& shape) {
    const std::string loadBefore = loadLine();
    const auto root = treeOrSkip(state, shape);
    if (!root) return;
    const std::string probe = siblingProgram("vantry_files_probe");
    const std::string lanes = std::to_string(usableCores());
    const std::vector<std::string> checksums{
        "sh", "-c", "find \"$1\" -type f -size +0c -print0 | xargs -0 -n 1000 -P \"$2\" sha256sum", "sh", *root,
        lanes};
    for (auto _ : state) {
        auto runs = runByTurns({probe, "ladder", *root}, checksums, kLadderPairs);
        const auto expected = runs.theirs.outputs.empty() ? DuplicateSets{} : sha256Sets(runs.theirs.outputs.back());
        const auto ours = runs.ours.outputs.empty() ? DuplicateSets{} : ladderSets(runs.ours.outputs.back());
        if (!runs.theirs.ran) state.SkipWithError("the sha256sum pipeline failed");
        if (!runs.ours.ran) state.SkipWithError("vantry_files_probe failed");

        std::vector<double> ladderAlone;
        for (const auto& text : runs.ours.outputs) {
            double walked = 0, laddered = 0;
            std::sscanf(text.c_str(), "%lf %lf", &walked, &laddered);
            ladderAlone.push_back(laddered);
        }
        const double timeRatio = medianTimeRatio(runs);
        const double memoryRatio = medianMemoryRatio(runs);
        const bool same = ours == expected;
        std::fprintf(stderr,
                     "\nduplicates in %s (%s)\n"
                     "  load average %s at the start, %s at the end; %u cores\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), loadBefore.c_str(), loadLine().c_str(),
                     static_cast<unsigned>(usableCores()), kLadderPairs);
        printRow("walk + ladder", runs.ours);
        printRow("sha256sum, all", runs.theirs);
        std::fprintf(stderr,
                     "    ladder alone %.3f s (median)\n"
                     "    ours / sums    time %.2f   memory %.2f\n"
                     "  duplicate sets: sha256sum %zu, ladder %zu: %s\n",
                     Figures::median(ladderAlone), timeRatio, memoryRatio, expected.size(), ours.size(),
                     same ? "same" : "DIFFERENT");
        state.counters["ladder_per_checksums_time"] = timeRatio;
        state.counters["ladder_per_checksums_memory"] = memoryRatio;
        state.counters["sets"] = static_cast<double>(expected.size());
        state.counters["sets_match"] = same ? 1 : 0;
    }
}

// The walk and the duplicate ladder (one process) against `jdupes -r -q`, by
// turns, both pinned to the same cores and both not; the duplicate sets of
// both are compared.
void BM_FilesDuplicatesVersusJdupes(benchmark::State& state, const TreeShape& shape, bool pinned) {
    const std::string loadBefore = loadLine();
    const auto root = treeOrSkip(state, shape);
    if (!root) return;
    const std::string probe = siblingProgram("vantry_files_probe");
    const std::string cores = pinned ? benchCores() : "";
    const double timeGoal = pinned ? 0.12 : 0.1;
    for (auto _ : state) {
        auto runs = runByTurns(pinnedTo(cores, {probe, "ladder", *root}),
                               pinnedTo(cores, {"jdupes", "-r", "-q", *root}), kWalkPairs);
        const auto expected = runs.theirs.outputs.empty() ? DuplicateSets{} : jdupesSets(runs.theirs.outputs.back());
        const auto ours = runs.ours.outputs.empty() ? DuplicateSets{} : ladderSets(runs.ours.outputs.back());
        if (!runs.theirs.ran) state.SkipWithError("jdupes failed");
        if (!runs.ours.ran) state.SkipWithError("vantry_files_probe failed");
        const double timeRatio = medianTimeRatio(runs);
        const double memoryRatio = medianMemoryRatio(runs);
        const bool same = ours == expected;
        std::fprintf(stderr,
                     "\nduplicates in %s (%s), both %s\n"
                     "  load average %s at the start, %s at the end\n"
                     "  %d runs each by turns, min / median:\n",
                     shape.name, describe(shape).c_str(), pinned ? ("pinned to cores " + cores).c_str() : "unpinned",
                     loadBefore.c_str(), loadLine().c_str(),
                     kWalkPairs);
        printRow("walk + ladder", runs.ours);
        printRow("jdupes -r -q", runs.theirs);
        std::fprintf(stderr,
                     "    ours / jdupes  time %.3f (goal %.2f: %s)   memory %.2f (goal 0.6: %s)\n"
                     "  duplicate sets: jdupes %zu, ladder %zu: %s\n",
                     timeRatio, timeGoal, verdict(timeRatio, timeGoal), memoryRatio, verdict(memoryRatio, 0.6), expected.size(),
                     ours.size(), same ? "same" : "DIFFERENT");
        state.counters["ladder_per_jdupes_time"] = timeRatio;
        state.counters["ladder_per_jdupes_memory"] = memoryRatio;
        state.counters["sets_match"] = same ? 1 : 0;
    }
}

#define FILES_VERSUS_TOOLS(label, shape)                                                                 \
    BENCHMARK_CAPTURE(BM_FilesVersusTools, label##_pinned, shape, true)->Iterations(1)->Unit(benchmark::kSecond) \
        ->UseRealTime();                                                                                       \
    BENCHMARK_CAPTURE(BM_FilesVersusTools, label, shape, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
FILES_VERSUS_TOOLS(even_200k, kTree200k);
FILES_VERSUS_TOOLS(even_800k, kTree800k);
FILES_VERSUS_TOOLS(uneven_200k, kUneven200k);
FILES_VERSUS_TOOLS(uneven_800k, kUneven800k);
FILES_VERSUS_TOOLS(flat_200k, kFlat200k);
FILES_VERSUS_TOOLS(flat_800k, kFlat800k);
FILES_VERSUS_TOOLS(chain_200k, kChain200k);
FILES_VERSUS_TOOLS(chain_800k, kChain800k);
FILES_VERSUS_TOOLS(one_folder_1m, kSingle1m);
FILES_VERSUS_TOOLS(deep_2m, kDeep2m);

#define FILES_DUPLICATES(label, shape)                                                                            \
    BENCHMARK_CAPTURE(BM_FilesDuplicatesVersusChecksums, label, shape)->Iterations(1)->Unit(benchmark::kSecond) \
        ->UseRealTime()
FILES_DUPLICATES(even_200k, kTree200k);
FILES_DUPLICATES(uneven_200k, kUneven200k);
FILES_DUPLICATES(uneven_800k, kUneven800k);

#define FILES_DUPLICATES_JDUPES(label, shape)                                                              \
    BENCHMARK_CAPTURE(BM_FilesDuplicatesVersusJdupes, label##_pinned, shape, true)                           \
        ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();                                           \
    BENCHMARK_CAPTURE(BM_FilesDuplicatesVersusJdupes, label, shape, false)->Iterations(1)->Unit(benchmark::kSecond) \
        ->UseRealTime()
FILES_DUPLICATES_JDUPES(uneven_200k, kUneven200k);
FILES_DUPLICATES_JDUPES(even_200k, kTree200k);

}  // namespace
}  // namespace vantry::bench
