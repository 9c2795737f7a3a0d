// The uninstall review over 20 apps that left 30,000 files behind: the
// first frame of the modal, and Expand All until every card is drawn open.
#include "BenchWidgetApp.h"
#include "apps/services/AppsState.h"
#include "apps/views/UninstallReviewBody.h"
#include "apps/views/UninstallReviewOverlay.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

namespace {

using namespace vantry;

void fill(AppsState& apps) {
    std::vector<InstalledApp> installed;
    std::map<std::string, AppFootprint> footprints;
    std::set<std::string> ids;
    for (int a = 0; a < 20; ++a) {
        const std::string path = "/Applications/App" + std::to_string(a) + ".app";
        installed.emplace_back(path, "App" + std::to_string(a), path, std::nullopt, "1", 1'000'000 + a, 0,
                               std::vector<std::string>{}, std::nullopt, std::nullopt, false, false, "", false,
                               std::nullopt);
        AppFootprint footprint;
        for (int i = 0; i < 1500; ++i) {
            AttributedPath item;
            item.path = "/home/user/.cache/app" + std::to_string(a) + "/f" + std::to_string(i);
            item.sizeBytes = 1000 + i;
            item.evidence = i % 5 == 0 ? AttributionEvidence::normalizedName : AttributionEvidence::bundleIDAnchored;
            item.domain = i % 2 ? "Caches" : "Application Support";
            footprint.paths.push_back(std::move(item));
        }
        footprints[path] = std::move(footprint);
        ids.insert(path);
    }
    apps.setInstalled(std::move(installed));
    apps.setFootprints(std::move(footprints));
    apps.setReviewIDs(ids);
}

UninstallReviewContext contextOf(AppsState& apps) {
    UninstallReviewContext context;
    context.apps = &apps;
    context.readDrive = [] { return AppsState::Drive{500'000'000'000, 100'000'000'000}; };
    context.unreadablePlaces = [] { return std::vector<std::string>{}; };
    return context;
}

void BM_UninstallReviewFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    for (auto _ : state) {
        AppsState apps;
        fill(apps);
        UninstallReviewOverlay overlay(contextOf(apps));
        overlay.place(QRect(0, 0, 1180, 800));
        QPixmap frame = overlay.grab();
        benchmark::DoNotOptimize(frame);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_UninstallReviewFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UninstallReviewExpandAll(benchmark::State& state) {
    bench::widgetApp();
    for (auto _ : state) {
        state.PauseTiming();
        AppsState apps;
        fill(apps);
        UninstallReviewOverlay overlay(contextOf(apps));
        overlay.place(QRect(0, 0, 1180, 800));
        state.ResumeTiming();
        overlay.modal()->reviewBody()->expandOrCollapseAll();
        overlay.modal()->refresh();
        QPixmap frame = overlay.grab();
        benchmark::DoNotOptimize(frame);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_UninstallReviewExpandAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
