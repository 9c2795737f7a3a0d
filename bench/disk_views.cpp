// The Disk page's screens over large scans, offscreen. Targets: the home's
// readout and piles from 200,000 files under 80 ms when its key changed and
// next to nothing while it holds, the home's first frame under 120 ms; a
// review of 50,000 going files planned under 100 ms and its confirmation's
// first frame under 80 ms, with every band open or with 4,000 only copies to
// decide about (closing a screen is not part of its first frame);
// the file list's resolution of 100,000 rows in 12
// sections under 300 ms, its first frame under 50 ms and a scroll frame
// under 8 ms; the icon grid's first frame under 50 ms and a scroll frame
// under 8 ms. The list and the grid run beside a stock QTreeView and a stock
// QListView over the same rows (the ratio should stay within 1.5). Run alone:
//   vantry_bench --benchmark_filter=BM_Disk
#include "BenchWidgetApp.h"
#include "DiskBrowserRows.h"
#include "disk/DiskDeletePlan.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskDeleteModal.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskHomeView.h"

#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantry;

constexpr std::int64_t GB = 1'000'000'000;

// 200,000 files over the categories; every 20th offered with evidence, every 50th needing the user.
void fillScan(DiskScanState& scan, int count) {
    std::mt19937 random(7);
    CandidateList everything;
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    const DiskCategoryID categories[] = {DiskCategoryID::downloads, DiskCategoryID::documents, DiskCategoryID::movies,
                                         DiskCategoryID::music,     DiskCategoryID::photos,    DiskCategoryID::archives,
                                         DiskCategoryID::desktop,   DiskCategoryID::systemData};
    DiskLedger ledger;
    ledger.capacityBytes = 1000 * GB;
    ledger.freeSpace.importantUsageBytes = 300 * GB;
    ledger.freeSpace.posixBytes = 300 * GB;
    for (int index = 0; index < count; ++index) {
        FileCandidate file;
        file.path = "/home/user/folder" + std::to_string(index % 301) + "/file " + std::to_string(index);
        file.name = "file " + std::to_string(index);
        file.bytes = static_cast<std::int64_t>(random() % 40'000'000u);
        file.category = categories[random() % 8];
        everything.push_back(file);
        if (index % 20 == 0) safe.push_back({file, EvidenceKind::quietCache});
        else if (index % 50 == 0) needsYou.push_back(ReviewFile{file});
    }
    for (DiskCategoryID id : categories) ledger.categories.push_back({id, 40 * GB, 2 * GB, count / 8});
    scan.setLedger(ledger);
    scan.setSafeFiles(shareList(std::move(safe)));
    scan.setNeedsYouFiles(shareList(std::move(needsYou)));
    scan.setEverything(shareCandidates(std::move(everything)));
    scan.setPhase(DiskScanState::Phase::ready());
}

void BM_DiskHomeReadoutChangedKey(benchmark::State& state) {
    DiskScanState scan;
    fillScan(scan, 200'000);
    for (auto _ : state) benchmark::DoNotOptimize(DiskHomeView::computeReadout(scan));
    state.SetLabel("200000 files");
}
BENCHMARK(BM_DiskHomeReadoutChangedKey)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DiskHomeReadoutHeld(benchmark::State& state) {
    bench::widgetApp();
    DiskScanState scan;
    fillScan(scan, 200'000);
    DiskHomeView home(scan, {});
    for (auto _ : state) benchmark::DoNotOptimize(home.readout());
    state.counters["derivations"] = home.readoutRuns();
}
BENCHMARK(BM_DiskHomeReadoutHeld)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_DiskHomeFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    DiskScanState scan;
    fillScan(scan, 200'000);
    for (auto _ : state) {
        auto home = std::make_unique<DiskHomeView>(scan, DiskHomeView::Actions{});
        home->resize(1100, 1400);
        home->show();
        home->repaint();
        state.PauseTiming();
        home.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DiskHomeFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

DiskReviewPlan reviewOf(int count, int needingYou = 0) {
    DiskReviewPlan plan;
    for (int index = 0; index < needingYou; ++index) {
        ReviewFile file;
        file.candidate.path = "/home/user/Documents/d" + std::to_string(index % 37) + "/only " + std::to_string(index);
        file.candidate.name = "only " + std::to_string(index);
        file.candidate.bytes = 5000 + index;
        plan.needsYou.push_back(std::move(file));
    }
    const EvidenceKind kinds[] = {EvidenceKind::quietCache, EvidenceKind::inTrash, EvidenceKind::alreadyInstalled,
                                  EvidenceKind::systemRecreates};
    for (int index = 0; index < count; ++index) {
        EvidencedFile file;
        file.candidate.path = "/home/user/cache" + std::to_string(index % 211) + "/item " + std::to_string(index);
        file.candidate.name = "item " + std::to_string(index);
        file.candidate.bytes = 1000 + index;
        file.evidence = kinds[index % 4];
        plan.canBeDeleted.push_back(std::move(file));
    }
    return plan;
}

void BM_DiskDeletePlan(benchmark::State& state) {
    const DiskReviewPlan review = reviewOf(50'000);
    for (auto _ : state) benchmark::DoNotOptimize(DiskDeletePlan::make(review, {}, {}, "/home/user"));
    state.SetLabel("50000 going files");
}
BENCHMARK(BM_DiskDeletePlan)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DiskDeleteModalFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    const int needingYou = static_cast<int>(state.range(0));
    const DiskDeletePlan plan = DiskDeletePlan::make(reviewOf(50'000, needingYou), {}, {}, "/home/user");
    for (auto _ : state) {
        DiskDeleteModal::Actions actions;
        // Every band open: each lists its first 200 rows.
        actions.isRevealed = [](const std::string&) { return true; };
        auto modal = std::make_unique<DiskDeleteModal>(plan, std::move(actions));
        modal->show();
        modal->repaint();
        // Closing the confirmation is not its first frame.
        state.PauseTiming();
        modal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(needingYou ? std::to_string(needingYou) + " only copies to decide about" : "every band open");
}
BENCHMARK(BM_DiskDeleteModalFirstFrame)->Arg(0)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

using bench::browserSections;

void BM_DiskFileListResolution(benchmark::State& state) {
    const auto sections = browserSections(100'000, 12);
    const DiskFileSortOrder order{{DiskFileSortKey::bytes, false}};
    for (auto _ : state) benchmark::DoNotOptimize(prepareFileSections(sections, order, ""));
    state.SetLabel("100000 rows, 12 sections");
}
BENCHMARK(BM_DiskFileListResolution)->Unit(benchmark::kMillisecond)->Iterations(5);

using bench::BrowserFixture;

// What applying a resolution costs on the main thread: the rows handed in and drawn.
void BM_DiskFileBrowserFirstFrame(benchmark::State& state) {
    const auto view = static_cast<DiskBrowseView>(state.range(0));
    BrowserFixture fixture(view);
    PreparedFileList prepared = prepareFileSections(browserSections(100'000, 12), {}, "");
    // As the lane hands them over: shared, indexed once.
    const auto rows = DiskShownRows::make(std::move(prepared.sections), std::move(prepared.visiblePaths));
    for (auto _ : state) {
        if (DiskFileGrid* grid = fixture.browser->grid()) grid->setContent(rows);
        else fixture.browser->list()->setContent(rows);
        fixture.scroller()->viewport()->repaint();
    }
    state.SetLabel(view == DiskBrowseView::icons ? "icons, 100000 rows" : "list, 100000 rows");
}
BENCHMARK(BM_DiskFileBrowserFirstFrame)
    ->Arg(static_cast<int>(DiskBrowseView::list))
    ->Arg(static_cast<int>(DiskBrowseView::icons))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_DiskFileBrowserScrollFrame(benchmark::State& state) {
    const auto view = static_cast<DiskBrowseView>(state.range(0));
    BrowserFixture fixture(view);
    QScrollBar* bar = fixture.scroller()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + 90) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        fixture.scroller()->viewport()->repaint();
    }
    state.SetLabel(view == DiskBrowseView::icons ? "icons" : "list");
}
BENCHMARK(BM_DiskFileBrowserScrollFrame)
    ->Arg(static_cast<int>(DiskBrowseView::list))
    ->Arg(static_cast<int>(DiskBrowseView::icons))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

std::unique_ptr<QStandardItemModel> stockModel(int columns) {
    auto model = std::make_unique<QStandardItemModel>(0, columns);
    for (const DiskFileSection& section : browserSections(100'000, 12)) {
        auto* heading = new QStandardItem(QString::fromStdString(*section.title));
        for (const DiskFileRow& row : section.rows) {
            QList<QStandardItem*> cells{new QStandardItem(QString::fromStdString(row.name()))};
            for (int column = 1; column < columns; ++column)
                cells << new QStandardItem(QString::number(row.bytes()));
            heading->appendRow(cells);
        }
        model->appendRow(heading);
    }
    return model;
}

// The stock views over the same rows, for the ratio.
void BM_DiskStockViewFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    const bool icons = state.range(0) == static_cast<int>(DiskBrowseView::icons);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = stockModel(icons ? 1 : 4);
        state.ResumeTiming();
        std::unique_ptr<QAbstractItemView> view;
        if (icons) {
            auto* list = new QListView;
            list->setViewMode(QListView::IconMode);
            list->setUniformItemSizes(true);
            list->setModel(model.get());
            list->setRootIndex(model->index(0, 0));
            view.reset(list);
        } else {
            auto* tree = new QTreeView;
            tree->setUniformRowHeights(true);
            tree->setModel(model.get());
            tree->expandAll();
            view.reset(tree);
        }
        view->resize(1100, 700);
        view->show();
        view->viewport()->repaint();
        state.PauseTiming();
        view.reset();
        model.reset();
        state.ResumeTiming();
    }
    state.SetLabel(icons ? "stock QListView, icon mode" : "stock QTreeView");
}
BENCHMARK(BM_DiskStockViewFirstFrame)
    ->Arg(static_cast<int>(DiskBrowseView::list))
    ->Arg(static_cast<int>(DiskBrowseView::icons))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
