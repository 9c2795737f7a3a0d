// The Clean page's review of 100,000 findings in 30 sections: the first frame
// (the review taking in the look, whose layout the look's worker made ahead
// of it, the page made, laid out and painted) should take at most 120 ms
// in every run, its split and slowest frame printed beside it, a scroll frame with every card
// open under 16 ms, and Select All or None under 50 ms; each beside a stock
// QTreeView showing the same rows, one group per section, which the page
// should stay within twice of. Offscreen without a display; on one of its
// own, the first frame of a launch of 200,000 findings, ten launches timed
// from outside, from a key pressed to the window's damage
// (BM_CleanReviewLaunchFrame, beside a stock QTreeView's, BM_TreeViewLaunchFrame):
//   scripts/bench-clean first-frame [another vantry_bench to compare]
// Run alone:
//   vantry_bench --benchmark_filter=BM_CleanPage
#include "BenchWidgetApp.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "files/views/CleanInsideList.h"
#include "model/services/AppServices.h"
#include "removal/CleanTarget.h"
#include "ui/views/KitEnvironment.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantry;

constexpr int kFindings = 100'000;

// 29 targets (every one but purgeable space) and the big old files split
// by kind: 30 sections and more.
CleanScanSnapshot generatedScan(int count) {
    std::vector<CleanTarget> targets;
    for (CleanTarget target : allCases<CleanTarget>()) {
        if (target != CleanTarget::purgeableSpace) targets.push_back(target);
    }
    const char* extensions[] = {".mov", ".jpg", ".zip", ".pdf", ".psd", ".dmg", ".mp3", ""};
    std::mt19937 random(7);
    CleanScanSnapshot snapshot;
    snapshot.findings.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        CleanFinding finding;
        finding.target = targets[static_cast<std::size_t>(index) % targets.size()];
        finding.displayName = "item " + std::to_string(index) + extensions[random() % std::size(extensions)];
        finding.path = "/home/user/place" + std::to_string(random() % 64) + "/" + finding.displayName;
        finding.bytes = static_cast<std::int64_t>(random() % 50'000'000);
        finding.evidence = CleanEvidence::staleFor(static_cast<std::int64_t>(random() % 400));
        snapshot.findings.push_back(std::move(finding));
    }
    return snapshot;
}

const CleanScanSnapshot& scan(int count = kFindings) {
    static std::map<int, CleanScanSnapshot> made;
    auto found = made.find(count);
    if (found == made.end()) found = made.emplace(count, generatedScan(count)).first;
    return found->second;
}

// A service holding a finished look and nothing else; its review loads
// the look at once unless asked to wait for `load`. The review's layout is
// made beforehand, as the clean service's look makes it on its worker.
class HeldLook final : public CleanServicing {
public:
    explicit HeldLook(bool loaded = true, int findings = kFindings) {
        snapshot_ = scan(findings);
        const auto start = std::chrono::steady_clock::now();
        prepared_ = CleanSelectionStore::prepare(snapshot_->findings, review_.layoutInputs());
        aheadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (loaded) load();
    }
    void load() { review_.load(std::move(prepared_)); }
    // How long the layout took where it was made, off the frame's path.
    double aheadMs = 0;
    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const std::optional<CleanScanProgress>& scanProgress() const override { return progress_; }
    bool isScanning() const override { return false; }
    bool isCleaning() const override { return false; }
    int cleanedCount() const override { return 0; }
    int cleanTotal() const override { return 0; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return receipt_; }
    std::int64_t freedSoFar() const override { return 0; }
    std::int64_t diskCapacityBytes() const override { return 1'000'000'000'000; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    void reveal(const CleanFinding&) override {}
    void stopScan() override {}
    bool isPlunging() const override { return false; }
    const SmartPlungeLedger& plungeLedger() const override { return ledger_; }
    CleanStage stage() const override { return CleanStage::review; }
    CleanSelectionStore& review() override { return review_; }
    void startScan() override {}
    QCoro::Task<> clean(std::vector<CleanFinding>) override { co_return; }
    void stopClean() override {}
    void dismissReceipt() override {}
    void reloadHistory() override {}
    void keepAlways(const std::vector<CleanFinding>&) override {}
    void offerAgain(const std::string&) override {}
    std::vector<CleanComparison> snapshotComparisons() const override { return {}; }
    std::vector<CleanComparison> receiptComparisons() const override { return {}; }
    void setPlungeSchedule(SmartPlungeSchedule) override {}
    void setPlungeGroup(SmartPlungeGroup, bool) override {}

private:
    std::optional<CleanScanSnapshot> snapshot_;
    CleanSelectionStore::Prepared prepared_;
    std::optional<CleanScanProgress> progress_;
    std::optional<CleanReceipt> receipt_;
    CleanKeepList keepList_;
    CleanHistory history_;
    SmartPlungeLedger ledger_;
    CleanSelectionStore review_;
};

// Where a first frame's time went, in milliseconds.
struct FrameSplit {
    double look = 0;    // the review taking in the look laid out ahead
    double made = 0;    // the page's widgets
    double layout = 0;  // shown: polished and laid out
    double paint = 0;   // the events that follow and the paint

    double total() const { return look + made + layout + paint; }
};

struct Page {
    explicit Page(bool loaded = true) : service(loaded) {}

    HeldLook service;
    AppServices services;
    std::unique_ptr<CleanSectionView> view;

    // The page on screen with its first frame painted, loading the look
    // first when it has not been.
    FrameSplit show() {
        using Clock = std::chrono::steady_clock;
        auto since = [](Clock::time_point& mark) {
            const auto now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
            mark = now;
            return ms;
        };
        FrameSplit split;
        auto mark = Clock::now();
        if (service.review().findings().empty()) service.load();
        split.look = since(mark);
        services.clean = &service;
        view = std::make_unique<CleanSectionView>();
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
        split.made = since(mark);
        view->resize(1080, 820);
        view->show();
        split.layout = since(mark);
        QCoreApplication::processEvents();
        view->repaint();
        split.paint = since(mark);
        return split;
    }

    void openEveryCard() {
        for (const CleanReviewBand& band : service.review().bands()) {
            for (const CleanReviewSection& section : band.sections) {
                if (CleanSectionCard* card = view->review()->card(section.id)) card->setExpanded(true);
            }
        }
        QCoreApplication::processEvents();
    }
};

// The stock view's model: one group per section, a checkable name and a size
// a row.
void fillModel(QStandardItemModel& model, int findings = kFindings) {
    CleanSelectionStore store;
    store.apply(scan(findings));
    for (const CleanReviewBand& band : store.bands()) {
        for (const CleanReviewSection& section : band.sections) {
            auto* group = new QStandardItem(QString::fromStdString(section.title));
            for (const CleanFinding& finding : section.findings) {
                auto* name = new QStandardItem(QString::fromStdString(finding.displayName));
                name->setCheckable(true);
                group->appendRow({name, new QStandardItem(QString::number(finding.bytes))});
            }
            model.appendRow(group);
        }
    }
}

QTreeView* treeOf(QStandardItemModel& model) {
    fillModel(model);
    auto* tree = new QTreeView;
    tree->setUniformRowHeights(true);
    tree->setModel(&model);
    return tree;
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From a finished look to the page painted: the review taking in the look
// (its layout made ahead, off the frame's path, and timed apart as
// ahead_ms), then the page made, laid out and painted. The medians of each
// part go beside the time, since the goal quotes them when it is missed; the
// slowest frame (the first of a run, which meets every font and icon for the
// first time, as a launch's first look does) goes beside them too, and is
// graded with them: every frame within the goal. Offscreen the frame paints
// into memory alone, so only a run on a display is graded.
void BM_CleanPageFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    std::vector<double> ahead, look, made, layout, paint, total;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>(false);
        ahead.push_back(page->service.aheadMs);
        state.ResumeTiming();
        const FrameSplit split = page->show();
        state.PauseTiming();
        look.push_back(split.look);
        made.push_back(split.made);
        layout.push_back(split.layout);
        paint.push_back(split.paint);
        total.push_back(split.total());
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["ahead_ms"] = medianOf(ahead);
    state.counters["look_ms"] = medianOf(look);
    state.counters["made_ms"] = medianOf(made);
    state.counters["layout_ms"] = medianOf(layout);
    state.counters["paint_ms"] = medianOf(paint);
    const double frame = medianOf(total);
    const double slowest = total.empty() ? 0 : *std::max_element(total.begin(), total.end());
    const bool onDisplay = QGuiApplication::platformName() != QLatin1String("offscreen");
    state.counters["frame_ms"] = frame;
    state.counters["frame_max_ms"] = slowest;
    state.counters["on_display"] = onDisplay ? 1 : 0;
    state.SetLabel("100000 findings; goal 120 ms from the look to the page painted, every frame: " +
                   std::string(!onDisplay ? "not graded offscreen" : slowest <= 120 ? "met" : "missed"));
}
BENCHMARK(BM_CleanPageFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs the event loop until `done` holds or `milliseconds` pass.
template <class Condition>
bool runUntil(Condition done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The first key pressed anywhere in the program, once.
class FirstKey final : public QObject {
public:
    std::function<void()> pressed;
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || seen) return false;
        seen = true;
        pressed();
        return true;
    }
};

// One launch's first frame, for a watcher outside the process
// (scripts/damage_watch.py, run by scripts/bench-clean first-frame) to time:
// a window of the page's size shown empty and its X id printed ("ready
// <id>"); at the first key pressed in it, `frame` fills the window, which is
// then painted. The watcher times the press to the window's damage; the
// split, the program's own, says where a slow launch's time went.
void launchFrame(benchmark::State& state, const std::function<void(QWidget&, FrameSplit&)>& frame) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("First frame of a launch"));
    window.resize(1080, 820);
    window.show();
    runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10'000);
    runUntil([] { return false; }, 300);
    FrameSplit split;
    FirstKey key;
    key.pressed = [&] {
        frame(window, split);
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        window.repaint();
        split.paint = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    qApp->installEventFilter(&key);
    std::printf("ready %llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    const bool pressed = runUntil([&] { return key.seen; }, 60'000);
    runUntil([] { return false; }, 500);  // what the frame set going settles before the window goes
    qApp->removeEventFilter(&key);
    state.counters["pressed"] = pressed ? 1 : 0;
    state.counters["look_ms"] = split.look;
    state.counters["made_ms"] = split.made;
    state.counters["layout_ms"] = split.layout;
    state.counters["paint_ms"] = split.paint;
    state.counters["frame_ms"] = split.total();
}

// Without the watcher (VANTRY_DAMAGE_WATCH) no key would come: the launch
// benches say so and run nothing.
bool watched(benchmark::State& state) {
    if (!qEnvironmentVariableIsEmpty("VANTRY_DAMAGE_WATCH")) return true;
    state.SkipWithError("run by scripts/bench-clean first-frame, which presses the key and watches the window");
    return false;
}

// Milliseconds since `mark`, which moves on to now.
double lap(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

// The Clean review of a launch: the look of `findings` (the argument) laid
// out ahead, as the look's worker makes it; at the key the review takes it
// in and the page is made in the window and laid out. One iteration: run once
// a launch.
void BM_CleanReviewLaunchFrame(benchmark::State& state) {
    if (!watched(state)) return;
    bench::widgetApp();
    const int findings = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        HeldLook service(false, findings);
        AppServices services;
        services.clean = &service;
        launchFrame(state, [&](QWidget& window, FrameSplit& split) {
            auto mark = std::chrono::steady_clock::now();
            service.load();
            split.look = lap(mark);
            auto* view = new CleanSectionView();
            KitEnvironment::setOverrides(view, EnvironmentOverrides{.reduceMotion = true, .services = &services});
            view->setParent(&window);
            split.made = lap(mark);
            view->setGeometry(window.rect());
            view->show();
            split.layout = lap(mark);
        });
        state.counters["ahead_ms"] = service.aheadMs;
        state.counters["findings"] = findings;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CleanReviewLaunchFrame)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Beside it, a stock QTreeView's launch with the same rows, its model filled
// ahead: at the key the view is made over the model, opened whole and laid
// out in the window.
void BM_TreeViewLaunchFrame(benchmark::State& state) {
    if (!watched(state)) return;
    bench::widgetApp();
    const int findings = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QStandardItemModel model;
        fillModel(model, findings);
        launchFrame(state, [&](QWidget& window, FrameSplit& split) {
            auto mark = std::chrono::steady_clock::now();
            auto* tree = new QTreeView(&window);
            tree->setUniformRowHeights(true);
            tree->setModel(&model);
            tree->expandAll();
            split.made = lap(mark);
            tree->setGeometry(window.rect());
            tree->show();
            split.layout = lap(mark);
        });
        state.counters["ahead_ms"] = 0;
        state.counters["findings"] = findings;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeViewLaunchFrame)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CleanPageTreeViewFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    for (auto _ : state) {
        state.PauseTiming();
        QStandardItemModel model;
        state.ResumeTiming();
        // The stock view is timed from its model being filled.
        std::unique_ptr<QTreeView> tree(treeOf(model));
        tree->expandAll();
        tree->resize(1080, 820);
        tree->show();
        QCoreApplication::processEvents();
        tree->repaint();
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CleanPageTreeViewFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CleanPageScrollFrame(benchmark::State& state) {
    bench::widgetApp();
    Page page;
    page.show();
    page.openEveryCard();
    QScrollBar* bar = page.view->scrollArea()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + 90) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        page.view->scrollArea()->viewport()->repaint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_CleanPageScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CleanPageTreeViewScrollFrame(benchmark::State& state) {
    bench::widgetApp();
    QStandardItemModel model;
    std::unique_ptr<QTreeView> tree(treeOf(model));
    tree->expandAll();
    tree->resize(1080, 820);
    tree->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = tree->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + 3) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        tree->viewport()->repaint();
    }
}
BENCHMARK(BM_CleanPageTreeViewScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CleanPageSelectAllNone(benchmark::State& state) {
    bench::widgetApp();
    Page page;
    page.show();
    CleanSelectMenu menu(page.service.review());
    bool all = true;
    for (auto _ : state) {
        if (all) {
            menu.selectAll();
        } else {
            menu.selectNone();
        }
        all = !all;
    }
}
BENCHMARK(BM_CleanPageSelectAllNone)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
namespace {
void BM_CleanPageStoreSelectAllNone(benchmark::State& state) {
    bench::widgetApp();
    HeldLook service;
    CleanSelectionStore& store = service.review();
    bool all = true;
    for (auto _ : state) {
        store.selection.setTicked(store.selectableFindings(), all);
        store.resync();
        all = !all;
    }
}
BENCHMARK(BM_CleanPageStoreSelectAllNone)->Unit(benchmark::kMillisecond)->Iterations(10);
}

// What is inside a previewed folder of 50,000 entries: "Show all" should
// take under 50 ms and a scroll frame of the open list under 16 ms.
namespace {

std::vector<vantry::CleanInsideEntry> fiftyThousand() {
    std::vector<vantry::CleanInsideEntry> entries;
    entries.reserve(50'000);
    for (int index = 0; index < 50'000; ++index) {
        const std::string name = "entry-" + std::to_string(index) + (index % 3 ? ".txt" : ".png");
        entries.push_back({"/x/" + name, name, 1'000 + index, false, std::nullopt, std::nullopt});
    }
    return entries;
}

void BM_CleanInsideListShowAll(benchmark::State& state) {
    bench::widgetApp();
    bool all = false;
    vantry::CleanInsideList list(fiftyThousand(), 0, vantry::Binding<bool>::to(all));
    list.resize(512, 320);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.toggleShowingAll();
        list.repaint();
    }
}
BENCHMARK(BM_CleanInsideListShowAll)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CleanInsideListScrollFrame(benchmark::State& state) {
    bench::widgetApp();
    bool all = true;
    vantry::CleanInsideList list(fiftyThousand(), 0, vantry::Binding<bool>::to(all));
    list.resize(512, 320);
    list.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = list.rows()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + 90) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        list.rows()->viewport()->repaint();
    }
}
BENCHMARK(BM_CleanInsideListScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
