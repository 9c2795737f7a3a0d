// The file engines in this process over the generated trees (warm cache).
// files_compare.cpp sets them beside other programs.
#include "FilesBenchTree.h"

#include "files/DirectorySizer.h"
#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "files/ScanScope.h"

#include <benchmark/benchmark.h>

namespace vantry::bench {
namespace {

// Never asks for a stop, so each walk given this predicate runs to its end and the time covers the
// whole tree.
const StopPredicate keepGoing = [] { return false; };

// Only an argument of exactly 800 picks the large tree; 200 and any other value fall through to
// kTree200k. A new Arg therefore needs its own case here, or it times the small tree again.
const TreeShape& shapeOf(const benchmark::State& state) { return state.range(0) == 800 ? kTree800k : kTree200k; }

// The tree's root, or nothing (and the benchmark skipped) when it may not be built.
std::optional<std::string> treeFor(benchmark::State& state, const TreeShape& shape) {
    auto root = prepareTree(shape);
    if (!root) {
        // Marking the state as skipped does not leave the benchmark function, so callers must also
        // return on an empty result before they dereference the root.
        state.SkipWithError(root.error().c_str());
        return std::nullopt;
    }
    return *root;
}

void BM_FilesInventoryWalk(benchmark::State& state) {
    auto root = treeFor(state, shapeOf(state));
    if (!root) return;
    std::size_t items = 0;
    for (auto _ : state) {
        auto result = FileInventory::files(*root, DiskCategoryID::documents, 256, keepGoing,
                                           [](const std::string&, std::int64_t, int) {});
        // Assigned rather than added, so the counter shows the items of one pass, however many
        // iterations the library chooses.
        items = result.items.size();
        benchmark::DoNotOptimize(result.bytesSeen);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_FilesInventoryWalk)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesAllocatedSize(benchmark::State& state) {
    auto root = treeFor(state, shapeOf(state));
    if (!root) return;
    for (auto _ : state) {
        auto totals = FileInventory::allocatedSize(*root, keepGoing);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_FilesAllocatedSize)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesTopLevelItems(benchmark::State& state) {
    auto root = treeFor(state, kTree200k);
    if (!root) return;
    for (auto _ : state) {
        auto result = FileInventory::topLevelItems(*root, DiskCategoryID::documents, keepGoing);
        benchmark::DoNotOptimize(result.bytesSeen);
    }
}
BENCHMARK(BM_FilesTopLevelItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesDirectorySizer(benchmark::State& state) {
    auto root = treeFor(state, kTree200k);
    if (!root) return;
    std::vector<std::string> tops;
    for (const auto& folder : treeFolders(kTree200k)) {
        // Keeps only folders whose relative path has no slash: "a" becomes root/a, while "a/b" is
        // dropped because it already lies under "a". The list is built before the loop and so
        // stays out of the timing.
        if (folder.find('/') == std::string::npos) tops.push_back(*root + "/" + folder);
    }
    for (auto _ : state) {
        auto sizes = DirectorySizer::reaches(tops, ScanScope{true});
        benchmark::DoNotOptimize(sizes);
    }
}
BENCHMARK(BM_FilesDirectorySizer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesDuplicateLadder(benchmark::State& state) {
    auto root = treeFor(state, kTree200k);
    if (!root) return;
    // The walk runs once, before the timed loop, so that only the confirming is measured and every
    // iteration starts from the same items.
    auto walk = FileInventory::files(*root, DiskCategoryID::documents, 256, keepGoing);
    std::size_t confirmed = 0;
    for (auto _ : state) {
        auto result = FileDigest::confirmIdentical(walk.items, {}, [] { return false; });
        confirmed = result.size();
    }
    state.counters["confirmed"] = static_cast<double>(confirmed);
}
BENCHMARK(BM_FilesDuplicateLadder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
