// The clean review over a very large scan: laying out 100,000 findings into
// bands, rows and cards (the review store's load), and ticking one row with
// the live plan brought up to date. The layout should stay under 150 ms and a
// tick under 1 ms, whatever the size of the scan.
#include "BenchWidgetApp.h"
#include "clean/services/CleanSelectionStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using vantry::CleanFinding;
using vantry::CleanTarget;

vantry::CleanScanSnapshot scanOf(int count) {
    std::mt19937 random(11);
    const CleanTarget targets[] = {CleanTarget::appCaches,   CleanTarget::appLogs,      CleanTarget::orphanedAppData,
                                   CleanTarget::devToolCaches, CleanTarget::largeOldFiles, CleanTarget::trash,
                                   CleanTarget::safariCache,  CleanTarget::crashReports, CleanTarget::appInstallers};
    const char* extensions[] = {".mov", ".jpg", ".zip", ".pdf", ".psd", ""};
    vantry::CleanScanSnapshot snapshot;
    snapshot.findings.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        CleanFinding finding;
        finding.target = targets[random() % std::size(targets)];
        finding.displayName = "item " + std::to_string(index) + extensions[random() % std::size(extensions)];
        finding.path = "/home/user/place" + std::to_string(random() % 64) + "/" + finding.displayName;
        finding.bytes = static_cast<std::int64_t>(random() % 50'000'000);
        finding.evidence = vantry::CleanEvidence::staleFor(static_cast<std::int64_t>(random() % 400));
        snapshot.findings.push_back(std::move(finding));
    }
    return snapshot;
}

// The run's one application: a widget one, so benches of views after this one still run.
void ensureCoreApp() { vantry::bench::widgetApp(); }

void BM_CleanReviewLayout(benchmark::State& state) {
    ensureCoreApp();
    const auto snapshot = scanOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Only the load is timed; letting go of the last review is not part of it.
        auto store = std::make_unique<vantry::CleanSelectionStore>();
        store->apply(snapshot);
        benchmark::DoNotOptimize(store->bands().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CleanReviewLayout)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CleanReviewToggle(benchmark::State& state) {
    ensureCoreApp();
    const auto snapshot = scanOf(static_cast<int>(state.range(0)));
    vantry::CleanSelectionStore store;
    store.apply(snapshot);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& finding = snapshot.findings[next++ % snapshot.findings.size()];
        store.toggle(finding);
        benchmark::DoNotOptimize(store.plan().itemCount);
    }
}
BENCHMARK(BM_CleanReviewToggle)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
