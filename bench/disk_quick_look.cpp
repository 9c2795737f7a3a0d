// The Quick Look walk's moves over a scan of 10,000 candidates: a step, a
// verdict (with the tray refreshed) and a jump, each as the modal makes it
// on the main thread. A move must stay under 16 ms at the 99th percentile;
// the p99 is reported as a counter. Run alone (a widget app):
//   vantry_bench --benchmark_filter=BM_QuickLook
#include "BenchWidgetApp.h"
#include "disk/QuickLookWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskQuickLookModal.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace vantry;

constexpr int kCandidates = 10'000;

struct Walk {
    DiskScanState scan;
    std::vector<std::string> paths;

    Walk() {
        std::vector<EvidencedFile> safe;
        for (int at = 0; at < kCandidates; ++at) {
            FileCandidate file;
            file.path = "/bench/home/Downloads/file-" + std::to_string(at) + ".bin";
            file.name = "file-" + std::to_string(at) + ".bin";
            file.bytes = 1'000 + at;
            file.category = DiskCategoryID::downloads;
            paths.push_back(file.path);
            safe.push_back({std::move(file), EvidenceKind::inTrash});
        }
        scan.setSafeFiles(shareList(safe));
        scan.setQuickLook(DiskQuickLook{FileReviewWalk(paths), DiskCategoryID::downloads});
    }

    // What the disk service does for a verdict, without a service. The walk
    // is opened once and never closed here; value() stops the run if it is.
    void decide(FileReviewWalk::Verdict verdict) {
        auto look = scan.quickLook().value();
        const std::string path = look.walk.paths[static_cast<std::size_t>(look.walk.index)];
        DiskSelection selection = scan.selection();
        look.walk.decide(verdict, selection.paths.contains(path));
        selection.setSelected(path, verdict == FileReviewWalk::Verdict::added);
        scan.setSelection(std::move(selection));
        scan.setQuickLook(std::move(look));
    }

    void step(int offset) {
        auto look = scan.quickLook().value();
        const auto last = static_cast<std::ptrdiff_t>(look.walk.paths.size()) - 1;
        look.walk.index = std::clamp<std::ptrdiff_t>(look.walk.index + offset, 0, last);
        scan.setQuickLook(std::move(look));
    }
};

void report(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["p99_ms"] = samples[static_cast<std::size_t>(0.99 * static_cast<double>(samples.size() - 1))];
}

void BM_QuickLookMove(benchmark::State& state) {
    bench::widgetApp();
    Walk walk;
    DiskQuickLookModal modal(walk.scan, nullptr, [](auto, QObject*, std::function<void()>) {});
    modal.resize(1180, 820);
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        switch (turn++ % 3) {
            case 0: modal.moves().move(1, std::nullopt, [&] { walk.step(1); }); break;
            case 1: modal.moves().move(0, FileReviewWalk::Verdict::added, [&] { walk.decide(FileReviewWalk::Verdict::added); }); break;
            default: modal.moves().move(0, FileReviewWalk::Verdict::kept, [&] { walk.decide(FileReviewWalk::Verdict::kept); }); break;
        }
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    report(state, samples);
}
BENCHMARK(BM_QuickLookMove)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_QuickLookTrayFiles(benchmark::State& state) {
    Walk walk;
    const auto measured = QuickLookWording::measured(*walk.scan.safeFiles(), {}, {});
    std::set<std::string> selected(walk.paths.begin(), walk.paths.begin() + 500);
    std::vector<std::string> added(walk.paths.begin(), walk.paths.begin() + 500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuickLookWording::trayFiles(added, selected, measured, DiskCategoryID::downloads));
    }
}
BENCHMARK(BM_QuickLookTrayFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
