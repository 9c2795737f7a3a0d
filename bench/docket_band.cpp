// The digest's rail rebuilt for twelve tasks and laid out again at a new
// width (four columns to three): the cards are made, their texts measured
// by the probe and placed; the target is under 8 ms. And the page header
// following a scroll at 60 Hz: each step changes only the header's fold and
// the scrim, never the rail's layout (counted). Run alone:
//   vantry_bench --benchmark_filter=BM_Docket
#include "BenchWidgetApp.h"
#include "docket/DocketRailCard.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "docket/views/DocketRail.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vantry;

std::vector<DocketTask> twelveTasks() {
    std::vector<DocketTask> tasks;
    for (int index = 0; index < 12; ++index) {
        DocketTask task;
        task.kind = index < 2 ? DocketTaskKind::runningSlow : DocketTaskKind::backup;
        task.id = task.muteKey = "task-" + std::to_string(index);
        task.lede = "Something number " + std::to_string(index) + " is worth a look before the week is out";
        task.ledeEmphasis = {"Something"};
        task.note = "Dealing with it takes a minute and frees a little room.";
        task.verb = "Deal with it";
        task.hero = {DocketArchetype::reclaim, DocketFigure{"1.2", "GB"}, {}, {}, 0.3, std::string("cache")};
        task.muteLabel = "Stop suggesting this";
        tasks.push_back(task);
    }
    return tasks;
}

// Counts the layout requests and resizes a widget receives.
class LayoutCounter : public QObject {
public:
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) ++events;
        return false;
    }
};

void BM_DocketRailRebuild(benchmark::State& state) {
    bench::widgetApp();
    std::vector<DocketRailCard> cards;
    for (const auto& task : twelveTasks()) cards.push_back(DocketRailCard::job(task));
    const BentoLattice wide = BentoLattice::of(1000);
    const BentoLattice narrow = BentoLattice::of(760);
    DocketRail rail({}, wide, 1080, {});
    rail.resize(1080, 300);
    rail.show();
    bool flip = false;
    for (auto _ : state) {
        rail.setCards(cards);
        const BentoLattice& lattice = flip ? wide : narrow;
        rail.setGeometryInputs(lattice, lattice.lane + 80);
        flip = !flip;
        benchmark::DoNotOptimize(rail.reservation());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DocketRailRebuild)->Unit(benchmark::kMillisecond);

void BM_DocketHeaderScroll(benchmark::State& state) {
    bench::widgetApp();
    DocketState docketState;
    Docket docket;
    docket.looked = true;
    docket.tasks = twelveTasks();
    docketState.setDocket(docket);
    DocketBandContext context;
    context.words = [](const Docket&) {
        return DocketHeaderWords{"Good morning", "Friday 18 December", "Running well, and twelve things are worth doing",
                                 {"Running well"}};
    };
    DocketPage page(docketState, context);
    page.resize(1080, 600);
    page.show();
    QCoreApplication::processEvents();
    LayoutCounter counter;
    page.band()->rail()->installEventFilter(&counter);
    QScrollBar* bar = page.scroller()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // One 60 Hz step of a scroll down and back.
        step = (step + 1) % 120;
        bar->setValue(step < 60 ? step : 120 - step);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["railLayouts"] = counter.events;
}
BENCHMARK(BM_DocketHeaderScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
