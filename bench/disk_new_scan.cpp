// The new-scan sheet's live measure: one keystroke in a "name contains" rule
// over the 200,000 files of the disk bench tree (its names and sizes, as the
// last disk scan would have them), against the frame (16 ms); and the same
// question asked of the disk by `find -iname` over the same names, by turns
// (ratio reported). The index the sheet builds once when it opens is timed
// on its own.
//
// `find` reads names only, so when the full tree (files-200k) has not been
// built, a tree of the same folders and names with empty files is made
// beside it (names-200k): a few megabytes instead of 4 GB.
#include "BenchRun.h"
#include "FilesBenchTree.h"

#include "disk/CategoryFile.h"
#include "disk/ScanEngine.h"
#include "disk/ScanPoolIndex.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace vantry::bench {
namespace {

constexpr int kPairs = 5;
// What the user types, one key at a time: each prefix is one measurement.
const char* const kTyped[] = {"f", "f0", "f01", "f012", "f0123"};

struct TreePool {
    std::vector<CategoryFile> files;
    FileKinds kinds;
};

const TreePool& treePool() {
    static const TreePool pool = [] {
        TreePool made;
        const auto plan = treePlan(kTree200k);
        made.files.reserve(plan.size());
        const Date now = std::chrono::system_clock::now();
        std::uint64_t state = 7;
        for (const auto& file : plan) {
            CategoryFile entry;
            entry.candidate.path = "/home/user/" + file.relative;
            entry.candidate.name = file.relative.substr(file.relative.rfind('/') + 1);
            entry.candidate.bytes = static_cast<std::int64_t>(file.size);
            entry.candidate.category = static_cast<DiskCategoryID>(splitmix(state) % 14);
            entry.candidate.lastOpened = splitmix(state) % 4 == 0
                                             ? LastOpened::never()
                                             : LastOpened::at(now - std::chrono::hours(splitmix(state) % 40'000));
            if (splitmix(state) % 2 == 0)
                made.kinds[entry.candidate.path] = FileKind{"application/octet-stream", "Binary"};
            made.files.push_back(std::move(entry));
        }
        return made;
    }();
    return pool;
}

Scan nameContains(const std::string& text) {
    return Scan{UUID::random(), "", {}, {Criterion{UUID::random(), ScanAttribute::name, ScanComparator::contains,
                                                   ScanValue::text(text)}},
                ScanMatch::all, ScanOrigin::user};
}

// The full tree when it is there, else its names with empty files.
std::expected<std::string, std::string> namesTree() {
    const std::string full = treeRoot(kTree200k);
    if (readText(full + "/" + kMarkerName) == "complete: " + describe(kTree200k) + "\n") return full;
    const std::string root = treesFolder() + "/names-200k";
    const std::string marker = root + "/" + kMarkerName;
    const std::string complete = "complete: names of " + describe(kTree200k) + ", empty files\n";
    std::error_code error;
    std::filesystem::create_directories(treesFolder(), error);
    if (::mkdir(root.c_str(), 0755) == 0) {
        std::ofstream(marker) << "building\n";
    } else if (errno != EEXIST) {
        return std::unexpected("cannot make " + root);
    }
    struct stat info {};
    if (::lstat(marker.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::unexpected(root + " was not made by this bench; set VANTRY_BENCH_TREES to another folder");
    if (readText(marker) == complete) return root;
    for (const auto& folder : treeFolders(kTree200k)) ::mkdir((root + "/" + folder).c_str(), 0755);
    for (const auto& file : treePlan(kTree200k)) {
        const int fd = ::open((root + "/" + file.relative).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    std::ofstream(marker, std::ios::trunc) << complete;
    return root;
}

void BM_NewScanIndex(benchmark::State& state) {
    const TreePool& pool = treePool();
    for (auto _ : state) {
        ScanPoolIndex index(pool.files, pool.kinds);
        benchmark::DoNotOptimize(index.pool().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pool.files.size()));
}
BENCHMARK(BM_NewScanIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke: the whole measure the sheet makes, the largest-first order included.
void BM_NewScanKeystroke(benchmark::State& state) {
    const TreePool& pool = treePool();
    const ScanPoolIndex index(pool.files, pool.kinds);
    const Date now = std::chrono::system_clock::now();
    std::size_t key = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        PoolMeasure measure = index.measure(nameContains(kTyped[key++ % std::size(kTyped)]), now);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(BenchClock::now() - start).count());
        benchmark::DoNotOptimize(measure.found.data());
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["frame_ms"] = 16;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pool.files.size()));
}
BENCHMARK(BM_NewScanKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine without the index folds every name on every keystroke.
void BM_NewScanKeystrokeUnindexed(benchmark::State& state) {
    const TreePool& pool = treePool();
    const Date now = std::chrono::system_clock::now();
    std::size_t key = 0;
    for (auto _ : state) {
        std::int64_t count = 0;
        std::int64_t bytes = 0;
        ScanEngine::count(nameContains(kTyped[key++ % std::size(kTyped)]), pool.files, now, pool.kinds, count, bytes);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pool.files.size()));
}
BENCHMARK(BM_NewScanKeystrokeUnindexed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewScanVersusFind(benchmark::State& state) {
    auto tree = namesTree();
    if (!tree) {
        state.SkipWithError(tree.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const TreePool& pool = treePool();
    const ScanPoolIndex index(pool.files, pool.kinds);
    const Date now = std::chrono::system_clock::now();
    const std::string typed = "F0123";  // as typed, any case: the rule and -iname both ignore it
    for (auto _ : state) {
        Figures ours;
        Figures theirs;
        std::size_t found = 0;
        // A warm-up of each, then by turns.
        runProgram({"find", *tree, "-iname", "*" + typed + "*"});
        for (int pair = 0; pair < kPairs; ++pair) {
            const auto start = BenchClock::now();
            const PoolMeasure measure = index.measure(nameContains(typed), now);
            Run run;
            run.ran = true;
            run.seconds = std::chrono::duration<double>(BenchClock::now() - start).count();
            ours.add(run);
            found = measure.found.size();
            theirs.add(runProgram({"find", *tree, "-iname", "*" + typed + "*", "-printf", "x"}));
        }
        const Run listed = runProgram({"find", *tree, "-iname", "*" + typed + "*", "-printf", "x"});
        const double timeRatio = ratio(ours.medianSeconds(), theirs.medianSeconds());
        std::fprintf(stderr,
                     "\n\"name contains %s\" over %zu files (%s)\n"
                     "  found: sheet %zu, find %zu (%s)\n",
                     typed.c_str(), pool.files.size(), tree->c_str(), found, listed.output.size(),
                     found == listed.output.size() ? "same" : "DIFFERENT");
        // In this process: wall time only (no process of its own to measure).
        std::fprintf(stderr, "  %d runs each by turns, min / median:\n    sheet measure      wall %7.4f / %7.4f s\n",
                     kPairs, ours.minSeconds(), ours.medianSeconds());
        printRow("find -iname", theirs);
        std::fprintf(stderr, "    sheet / find   time %.4f\n", timeRatio);
        state.counters["sheet_per_find_time"] = timeRatio;
        state.counters["sheet_ms"] = ours.medianSeconds() * 1000;
        state.counters["find_ms"] = theirs.medianSeconds() * 1000;
    }
}
BENCHMARK(BM_NewScanVersusFind)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
