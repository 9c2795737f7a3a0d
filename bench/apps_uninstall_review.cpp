// The uninstall review over 20 apps that left 30,000 files behind: the
// first frame of the modal, Expand All until every card is drawn open, and
// one tick on a file of an open card, each with the layout settled.
//   vantry_bench --benchmark_filter=BM_UninstallReview
#include "BenchWidgetApp.h"
#include "apps/services/AppsState.h"
#include "apps/views/UninstallReviewBody.h"
#include "apps/views/UninstallReviewOverlay.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace {

using namespace vantry;

// Builds the state in memory and writes no files: the paths are plain text. 20 apps with 1,500
// items each give the 30,000 leftovers.
void fill(AppsState& apps) {
    std::vector<InstalledApp> installed;
    std::map<std::string, AppFootprint> footprints;
    std::set<std::string> ids;
    for (int a = 0; a < 20; ++a) {
        // The same path serves as the app's first and third argument, as the key of its footprint
        // and as its review ID. These must stay equal for the review to match an app with its
        // files.
        const std::string path = "/Applications/App" + std::to_string(a) + ".app";
        installed.emplace_back(path, "App" + std::to_string(a), path, std::nullopt, "1", 1'000'000 + a, 0,
                               std::vector<std::string>{}, std::nullopt, std::nullopt, false, false, "", false,
                               std::nullopt);
        AppFootprint footprint;
        for (int i = 0; i < 1500; ++i) {
            AttributedPath item;
            item.path = "/home/user/.cache/app" + std::to_string(a) + "/f" + std::to_string(i);
            item.sizeBytes = 1000 + i;
            // One item in five gets the weaker name match, which makes 300 per app against 1,200
            // tied to the bundle ID. With the alternating domain below, f0 is a name match in
            // Application Support and f1 a bundle ID match in Caches.
            item.evidence = i % 5 == 0 ? AttributionEvidence::normalizedName : AttributionEvidence::bundleIDAnchored;
            item.domain = i % 2 ? "Caches" : "Application Support";
            footprint.paths.push_back(std::move(item));
        }
        footprints[path] = std::move(footprint);
        ids.insert(path);
    }
    apps.setInstalled(std::move(installed));
    apps.setFootprints(std::move(footprints));
    // Set last, when the apps and footprints that these IDs refer to are already in place.
    apps.setReviewIDs(ids);
}

UninstallReviewContext contextOf(AppsState& apps) {
    UninstallReviewContext context;
    // A plain pointer, so the state must outlive the overlay made from this context. The
    // benchmarks declare the state first for that reason.
    context.apps = &apps;
    // Fixed figures replace this machine's drive, so the review shows the same numbers wherever it
    // runs.
    context.readDrive = [] { return AppsState::Drive{500'000'000'000, 100'000'000'000}; };
    context.unreadablePlaces = [] { return std::vector<std::string>{}; };
    return context;
}

// The overlay shown, its layout and every row it makes settled, then drawn.
QPixmap settledFrame(UninstallReviewOverlay& overlay) {
    // Layout requests wait as posted events. Delivering them before the grab makes the picture
    // show the final layout, and puts the layout's cost in the same measurement.
    QCoreApplication::sendPostedEvents();
    return overlay.grab();
}

void BM_UninstallReviewFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    for (auto _ : state) {
        state.PauseTiming();
        AppsState apps;
        // Filling the state is kept off the clock, so the time covers building the overlay,
        // placing it, showing it and drawing it.
        fill(apps);
        state.ResumeTiming();
        auto overlay = std::make_unique<UninstallReviewOverlay>(contextOf(apps));
        overlay->place(QRect(0, 0, 1180, 800));
        overlay->show();
        QPixmap frame = settledFrame(*overlay);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        // The overlay is taken down while paused, and before the state it points to goes out of
        // scope.
        overlay.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UninstallReviewFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UninstallReviewExpandAll(benchmark::State& state) {
    bench::widgetApp();
    for (auto _ : state) {
        state.PauseTiming();
        AppsState apps;
        fill(apps);
        auto overlay = std::make_unique<UninstallReviewOverlay>(contextOf(apps));
        overlay->place(QRect(0, 0, 1180, 800));
        overlay->show();
        // Draws the collapsed review before the clock starts, so the first frame's cost is not
        // counted as part of expanding. The picture itself is not needed.
        settledFrame(*overlay);
        state.ResumeTiming();
        // The call can go either way, so each iteration has a fresh overlay that starts out the
        // same. The refresh after it brings the modal in line with the body before the frame is
        // taken.
        overlay->modal()->reviewBody()->expandOrCollapseAll();
        overlay->modal()->refresh();
        QPixmap frame = settledFrame(*overlay);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        overlay.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UninstallReviewExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// One tick on a file of an open card: the review updates in place.
void BM_UninstallReviewTick(benchmark::State& state) {
    bench::widgetApp();
    AppsState apps;
    fill(apps);
    // One overlay serves all the iterations here, unlike in the two benchmarks above, because an
    // update of an existing review is what is being timed.
    UninstallReviewOverlay overlay(contextOf(apps));
    overlay.place(QRect(0, 0, 1180, 800));
    overlay.show();
    overlay.modal()->reviewBody()->expandOrCollapseAll();
    overlay.modal()->refresh();
    settledFrame(overlay);
    // Must be one of the paths made by the fill function: this is item 1 of app 0.
    const std::string path = "/home/user/.cache/app0/f1";
    for (auto _ : state) {
        UninstallSelection selection = apps.reviewSelection();
        // Flips the file's current state, so successive iterations tick and untick it and each one
        // has a real change to show. The selection is a copy, which takes effect when it is set
        // back on the next line.
        selection.setPath(path, !selection.paths.contains(path), overlay.modal()->plan().items);
        apps.setReviewSelection(std::move(selection));
        overlay.modal()->refresh();
        QPixmap frame = settledFrame(overlay);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_UninstallReviewTick)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
