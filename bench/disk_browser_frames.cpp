// Where the file browser's first frame over 100,000 rows goes, offscreen:
// the phases of handing a resolution to the list and the icon grid (the
// lane's share of indexing the rows, then on the main thread the content,
// any layout left, the paint, and the next frame, where the rows laid out
// after the first join), and the main thread's whole share of a resolution
// from the key's change to the painted frame, with the frames that follow
// until the view has settled.
// Run alone:
//   vantry_bench --benchmark_filter=BM_DiskBrowserFrames
#include "BenchWidgetApp.h"
#include "DiskBrowserRows.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"

#include <QAbstractScrollArea>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>

namespace {

using namespace vantry;

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using Browser = bench::BrowserFixture;

// The phases of one hand-in, each as the mean over the iterations.
void BM_DiskBrowserFramesPhases(benchmark::State& state) {
    const auto view = static_cast<DiskBrowseView>(state.range(0));
    Browser fixture(view);
    const PreparedFileList prepared = prepareFileSections(bench::browserSections(100'000, 12), {}, "");
    double lane = 0, content = 0, layout = 0, paint = 0, rest = 0;
    std::shared_ptr<const DiskShownRows> shown;
    for (auto _ : state) {
        // The lane's share, timed apart from the frame: shared rows and their index.
        state.PauseTiming();
        auto sections = prepared.sections;
        auto paths = prepared.visiblePaths;
        double mark = wallMilliseconds();
        const auto rows = DiskShownRows::make(std::move(sections), std::move(paths));
        double now = wallMilliseconds();
        lane += now - mark;
        state.ResumeTiming();
        mark = wallMilliseconds();
        if (DiskFileGrid* grid = fixture.browser->grid()) grid->setContent(rows);
        else fixture.browser->list()->setContent(rows);
        content += wallMilliseconds() - mark;
        // The browser frees the rows that went on the lane; here they wait outside the timing.
        state.PauseTiming();
        shown = rows;
        state.ResumeTiming();
        mark = wallMilliseconds();
        // A tree view lays its rows out when first asked where one is.
        if (DiskFileList* list = fixture.browser->list()) list->table()->indexAt({0, 0});
        now = wallMilliseconds();
        layout += now - mark;
        mark = now;
        fixture.scroller()->viewport()->repaint();
        now = wallMilliseconds();
        paint += now - mark;
        mark = now;
        // The frame after: the rows not laid out for the first join.
        QCoreApplication::processEvents();
        rest += wallMilliseconds() - mark;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["lane_ms"] = lane / runs;
    state.counters["content_ms"] = content / runs;
    state.counters["layout_ms"] = layout / runs;
    state.counters["paint_ms"] = paint / runs;
    state.counters["rest_ms"] = rest / runs;
    state.SetLabel(view == DiskBrowseView::icons ? "icons, 100000 rows" : "list, 100000 rows");
}
BENCHMARK(BM_DiskBrowserFramesPhases)
    ->Arg(static_cast<int>(DiskBrowseView::list))
    ->Arg(static_cast<int>(DiskBrowseView::icons))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A new revision: the main thread's CPU from the change to the first
// painted frame (the resolution itself runs on the background lane), then
// what the frames after it cost until nothing more is posted.
void BM_DiskBrowserFramesResolution(benchmark::State& state) {
    const auto view = static_cast<DiskBrowseView>(state.range(0));
    Browser fixture(view);
    int revision = 0;
    double later = 0;
    for (auto _ : state) {
        const int applied = fixture.browser->resolutionsApplied();
        const double start = threadMilliseconds();
        fixture.browser->setRevision(++revision);
        // Blocks until the lane's result is posted: waiting costs the main thread nothing.
        while (fixture.browser->resolutionsApplied() == applied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        fixture.scroller()->viewport()->repaint();
        state.SetIterationTime((threadMilliseconds() - start) / 1e3);
        const double settle = threadMilliseconds();
        for (int frame = 0; frame < 200; ++frame) QCoreApplication::processEvents();
        later += threadMilliseconds() - settle;
    }
    state.counters["after_ms"] = later / static_cast<double>(state.iterations());
    state.SetLabel(view == DiskBrowseView::icons ? "icons, main thread CPU" : "list, main thread CPU");
}
BENCHMARK(BM_DiskBrowserFramesResolution)
    ->Arg(static_cast<int>(DiskBrowseView::list))
    ->Arg(static_cast<int>(DiskBrowseView::icons))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
