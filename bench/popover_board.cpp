// The tray popover with all 17 overview widgets: the board packed (target
// under 50 µs), and the popover's content made and painted once as a show
// does (target under 40 ms to the first paint). Run alone:
//   vantry_bench --benchmark_filter=BM_Popover
#include "BenchWidgetApp.h"
#include "app/services/VantryModel.h"
#include "docket/services/DocketState.h"
#include "overview/services/OverviewBoardState.h"
#include "app/PopoverBoardPacking.h"
#include "app/views/PopoverContentView.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace vantry;

std::vector<BentoWidget> everyWidget() {
    const auto cases = allCases<BentoWidget>();
    return {cases.begin(), cases.end()};
}

// The plan is made from the same inputs on each pass except for the expanded flag, so the widget
// lists are built before the loop and stay out of the timing.
void BM_PopoverBoardPacking(benchmark::State& state) {
    const PopoverBoardPacking packing;
    const auto widgets = everyWidget();
    const std::vector<BentoWidget> excluded{BentoWidget::space};
    bool expanded = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packing.plan(widgets, excluded, expanded, false));
        // Passes alternate between false and true, so the reported time is a mean over both plans,
        // not the cost of either one.
        expanded = !expanded;
    }
}
BENCHMARK(BM_PopoverBoardPacking)->Unit(benchmark::kMicrosecond);

void BM_PopoverShowToFirstPaint(benchmark::State& state) {
    // Qt needs the application object before any widget or pixmap exists, so this comes first.
    bench::widgetApp();
    VantryModel model;
    Docket docket;
    docket.looked = true;
    model.docket().setDocket(docket);
    OverviewBoardState board;
    BentoBoard made;
    for (BentoWidget widget : everyWidget()) {
        BentoCard card;
        card.widget = widget;
        card.reading = {widget, true, true};
        card.content = SplitContent{"42", std::string("%"), "in use", {}, 0.42, "memorychip"};
        made.cards.push_back(card);
    }
    board.setBoard({}, made);
    for (auto _ : state) {
        // Made afresh on each pass because the view takes the parts by move; the model and board
        // they point to are declared outside the loop and outlive each view.
        PopoverContentParts parts;
        parts.model = &model;
        parts.board = &board;
        PopoverContentView view(std::move(parts));
        view.resize(PopoverContentView::kWidth, 480);
        // grab() renders the view into a pixmap without a show(), so no window system time is
        // counted.
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_PopoverShowToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
