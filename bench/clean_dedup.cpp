// Finding de-duplication over one large scan's worth of findings: every
// detector's findings together, with overlaps of both kinds. Its cost should
// follow the number of findings and the square of the path depth, never the
// number of other findings.
#include "clean/CleanFindingDedup.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vantry::CleanFinding;
using vantry::CleanTarget;

std::vector<CleanFinding> scanOf(int count, int depth) {
    std::mt19937 random(7);
    const CleanTarget targets[] = {CleanTarget::appCaches,     CleanTarget::orphanedAppData,
                                   CleanTarget::devToolCaches, CleanTarget::downloadedAIModels,
                                   CleanTarget::largeOldFiles, CleanTarget::purgeableSpace};
    std::vector<CleanFinding> findings;
    findings.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        std::string path = "/home/user";
        const int levels = 1 + static_cast<int>(random() % static_cast<unsigned>(depth));
        for (int level = 0; level < levels; ++level) path += "/f" + std::to_string(random() % 8);
        findings.push_back({targets[random() % std::size(targets)], path, "item", 1,
                            vantry::CleanEvidence::of(vantry::CleanEvidence::Case::userChoice), std::nullopt});
    }
    return findings;
}

void BM_CleanFindingDedup(benchmark::State& state) {
    const auto findings = scanOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(vantry::CleanFindingDedup::resolve(findings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CleanFindingDedup)
    ->Args({1'000, 8})
    ->Args({100'000, 8})
    ->Args({100'000, 16})
    ->Unit(benchmark::kMillisecond);

}  // namespace
