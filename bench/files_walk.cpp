// The file engines over the shared 200,000-file tree (warm cache).
#include "FilesBenchTree.h"

#include "files/FileDigest.h"
#include "files/FileInventory.h"

#include <benchmark/benchmark.h>

namespace vantry::bench {
namespace {

const StopPredicate keepGoing = [] { return false; };

void BM_FilesInventoryWalk(benchmark::State& state) {
    const std::string root = ensureTree();
    std::size_t items = 0;
    for (auto _ : state) {
        auto result = FileInventory::files(root, DiskCategoryID::documents, 256, keepGoing,
                                           [](const std::string&, std::int64_t, int) {});
        items = result.items.size();
        benchmark::DoNotOptimize(result.bytesSeen);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_FilesInventoryWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesTopLevelItems(benchmark::State& state) {
    const std::string root = ensureTree();
    for (auto _ : state) {
        auto result = FileInventory::topLevelItems(root, DiskCategoryID::documents, keepGoing);
        benchmark::DoNotOptimize(result.bytesSeen);
    }
}
BENCHMARK(BM_FilesTopLevelItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesAllocatedSize(benchmark::State& state) {
    const std::string root = ensureTree();
    for (auto _ : state) {
        auto totals = FileInventory::allocatedSize(root, keepGoing);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_FilesAllocatedSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesDuplicateLadder(benchmark::State& state) {
    const std::string root = ensureTree();
    auto walk = FileInventory::files(root, DiskCategoryID::documents, 256, keepGoing);
    std::vector<FileCandidate> candidates;
    candidates.reserve(walk.items.size());
    for (const auto& item : walk.items) candidates.push_back(item.candidate);
    std::size_t confirmed = 0;
    for (auto _ : state) {
        auto result = FileDigest::confirmIdentical(candidates, {}, [] { return false; });
        confirmed = result.size();
    }
    state.counters["confirmed"] = static_cast<double>(confirmed);
}
BENCHMARK(BM_FilesDuplicateLadder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
