// Seventeen overview cards of mixed kinds in a window, offscreen, as the
// board keeps them: every 2 s a new reading arrives and every card whose
// `BentoCard` changed takes its new values and repaints; a card equal to the
// one it drew is left alone. One card's repaint should take under 1 ms and
// all seventeen under 8 ms (median); an unchanged card costs only the
// comparison. The counters show that the type scale is made once and icon
// lookups are answered from the shared cache. Run alone:
//   vantry_bench --benchmark_filter=BM_OverviewCards
#include "BenchWidgetApp.h"
#include "overview/BentoCard.h"
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "overview/views/WidgetTrace.h"
#include "ui/services/IconCaches.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace vantry;

// Counts paint events of everything inside a card.
class PaintCounter : public QObject {
public:
    // Runs on from the moment the filters go in; a benchmark that wants its own paints takes the
    // value before its loop and subtracts it after.
    int paints = 0;

protected:
    // Returning false lets the event travel on to the widget. Returning true would swallow the
    // paint, and the benchmarks would time cards that never draw.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// One card of the bench: its widget, how a reading of a step becomes its
// card record, and how a new record reaches its views.
struct BenchCard {
    // Must outlive every call of `show`, whose lambda holds plain pointers to views inside this
    // card.
    std::unique_ptr<WidgetCard> card;
    // Depends only on the step and the phase it was made with, so asking twice for one step gives
    // equal values.
    std::function<BentoCard(int step)> read;
    // Takes only records made by this card's own `read`: it dereferences the content as that kind
    // without testing it.
    std::function<void(const BentoCard&)> show;
    // The record the views now hold, against which `arrive` judges the next one.
    BentoCard last;
};

// Has no step in it, so two records of one card can differ only in their content.
WidgetReading readingOf(BentoWidget widget) {
    WidgetReading reading;
    reading.widget = widget;
    reading.applicable = true;
    reading.scanReturned = true;
    return reading;
}

// Stays between 0.1 and 0.9, so it can serve directly as a fraction. With phase 0, step 0 gives
// 0.5 and step 1 gives 0.5 + 0.4 * sin(0.7), about 0.76. The phase sets cards of one kind apart at
// the same step.
double wobble(int step, double phase) {
    return 0.5 + 0.4 * std::sin(step * 0.7 + phase);
}

// A card whose content is one dial figure changing with the step.
BenchCard dialCard(BentoWidget widget, double phase) {
    BenchCard made;
    auto* holder = new QWidget;
    auto* line = new WidgetStateLine("icloud", QStringLiteral("Cloud storage"), false, holder);
    auto* dial = new WidgetDial(0.5, QStringLiteral("50%"), QStringLiteral("used"), holder);
    line->place({20, 20}, 400);
    dial->place({150, 40}, 132);
    made.card = std::make_unique<WidgetCard>(widget, WidgetCardLook{}, holder);
    // Captures by value, since the function's parameters are gone by the time a benchmark calls
    // this.
    made.read = [widget, phase](int step) {
        // Feeds both the arc and the text: 0.758 is kept as it is for the fraction and rounded to
        // "76%" for the label.
        const double f = wobble(step, phase);
        return BentoCard{widget, readingOf(widget),
                         WidgetContent(DialContent{{"icloud", "Cloud storage", false}, f,
                                                   std::to_string(std::lround(f * 100)) + "%", "used", ""})};
    };
    // Hands on the fraction alone; the percentage text in the record is not passed to the dial.
    made.show = [dial](const BentoCard& card) { dial->setFraction(card.content->as<DialContent>()->fraction); };
    return made;
}

// The two-line graph, on dark ground. The state line and headline keep their text, so a new
// reading reaches only the trace.
BenchCard traceCard(BentoWidget widget, double phase) {
    BenchCard made;
    auto* holder = new QWidget;
    auto* line = new WidgetStateLine("wifi", QStringLiteral("Network"), false, holder);
    auto* headline = new WidgetHeadline(QStringLiteral("Quiet, 120 KB/s down"), holder);
    // Starts without samples; the board shows step 0 before the window opens, which fills it.
    auto* trace = new WidgetTrace({}, {}, holder);
    line->place({20, 20}, 400);
    headline->place({20, 48}, 400);
    trace->place({0, 106}, 440);
    made.card = std::make_unique<WidgetCard>(widget, WidgetCardLook{WidgetGround::ink}, holder);
    made.read = [widget, phase](int step) {
        TraceContent content;
        // A window of thirty samples that slides by one each step: step 1 begins with what was
        // step 0's second sample, and 29 of the 30 are shared. The second line is the same wave
        // one radian ahead.
        for (int i = 0; i < 30; ++i) {
            content.samples.push_back(wobble(step + i, phase));
            content.second.push_back(wobble(step + i, phase + 1));
        }
        return BentoCard{widget, readingOf(widget), WidgetContent(content)};
    };
    made.show = [trace](const BentoCard& card) {
        const auto* content = card.content->as<TraceContent>();
        trace->setSamples(content->samples, content->second);
    };
    return made;
}

BenchCard ledgerCard(BentoWidget widget, double phase) {
    BenchCard made;
    auto* holder = new QWidget;
    auto* figure = new WidgetBigNumber(QStringLiteral("212"), QStringLiteral("GB"), 212.0,
                                       QStringLiteral("of 500 GB"), holder);
    // The three shares add up to 0.65, and the 0.35 after them brings the whole to 1. This bar
    // never changes; only the figure and the gauge follow the readings.
    auto* bar = new WidgetSegments({{"apps", "Apps", "92 GB", 0.3, WidgetTone::violet},
                                    {"documents", "Documents", "61 GB", 0.2, WidgetTone::blue},
                                    {"photos", "Photos", "44 GB", 0.15, WidgetTone::magenta}},
                                   0.35, holder);
    auto* gauge = new WidgetGauge(0.5, holder);
    figure->place({20, 20}, 400);
    bar->place({20, 80}, 400);
    gauge->place({20, 134}, 400);
    made.card = std::make_unique<WidgetCard>(widget, WidgetCardLook{WidgetGround::paper, WidgetTone::violet}, holder);
    made.read = [widget, phase](int step) {
        LedgerContent content;
        // Runs from 200 to 206 and starts over: step 6 gives 206, step 7 gives 200 again. The
        // remainder below follows its own wave, so the records still differ when the figure
        // repeats.
        content.value = std::to_string(200 + step % 7);
        content.unit = "GB";
        content.remainder = wobble(step, phase);
        return BentoCard{widget, readingOf(widget), WidgetContent(content)};
    };
    made.show = [figure, gauge](const BentoCard& card) {
        const auto* content = card.content->as<LedgerContent>();
        figure->setFigure(QString::fromStdString(content->value), QStringLiteral("GB"), std::nullopt,
                          QStringLiteral("of 500 GB"));
        // The record holds what is left and the gauge shows what is taken, so a remainder of 0.3
        // fills it to 0.7.
        gauge->setFraction(1 - content->remainder);
    };
    return made;
}

// The narrow kind: views 170 wide with 20 on either side make up the 210 that the board gives it,
// and the level runs from edge to edge.
BenchCard levelCard(BentoWidget widget, double phase) {
    BenchCard made;
    auto* holder = new QWidget;
    auto* figure = new WidgetBigNumber(QStringLiteral("64"), QStringLiteral("%"), 64.0, std::nullopt, holder);
    auto* scale = new WidgetScale({QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100")}, holder);
    auto* level = new WidgetLevel(0.64, holder);
    auto* rail = new WidgetRail(0.64, holder);
    figure->place({20, 20}, 170);
    rail->place({20, 80}, 170);
    scale->place({20, 110}, 170);
    level->place({0, 154}, 210);
    made.card = std::make_unique<WidgetCard>(widget, WidgetCardLook{WidgetGround::ink, WidgetTone::green}, holder);
    made.read = [widget, phase](int step) {
        SplitContent content;
        content.level = wobble(step, phase);
        content.value = std::to_string(std::lround(content.level * 100));
        return BentoCard{widget, readingOf(widget), WidgetContent(content)};
    };
    // One level drives three views: 0.758 becomes the text "76", the number 75.8 beside it, and
    // the fraction of both level and rail.
    made.show = [figure, level, rail](const BentoCard& card) {
        const auto* content = card.content->as<SplitContent>();
        figure->setFigure(QString::fromStdString(content->value), QStringLiteral("%"), content->level * 100,
                          std::nullopt);
        level->setFraction(content->level);
        rail->setFraction(content->level);
    };
    return made;
}

BenchCard rankCard(BentoWidget widget, double phase) {
    BenchCard made;
    auto* holder = new QWidget;
    // Looked up once and used by both ranked rows, so the icon lookup is not part of a repaint's
    // reading.
    std::optional<QIcon> icon = widgetArtworkIcon(WidgetArtworkRef::file("/nowhere/Report.pdf"));
    auto* first = new WidgetRankRow(icon, QStringLiteral("Music"), QStringLiteral("3 h"), 0.5,
                                    WidgetInk::accent(), holder);
    auto* second = new WidgetRankRow(icon, QStringLiteral("Backup"), QStringLiteral("40 min"), 0.2,
                                     WidgetInk::accent(), holder);
    auto* list = new WidgetListRow(std::nullopt, std::string("doc.text"), QStringLiteral("Report.pdf"),
                                   QStringLiteral("2 MB"), holder);
    auto* stats = new WidgetStatRow({{"a", "Tabs", "48"}, {"b", "Profiles", "3"}}, holder);
    first->place({20, 20}, 400);
    second->place({20, 56}, 400);
    list->place({20, 92}, 400);
    stats->place({20, 130}, 400);
    made.card = std::make_unique<WidgetCard>(widget, WidgetCardLook{}, holder);
    made.read = [widget, phase](int step) {
        RankingContent content;
        // Exactly two shares, as `show` reads entries 0 and 1 unchecked. The second is halved and
        // so lies between 0.05 and 0.45.
        content.shares = {wobble(step, phase), wobble(step, phase + 2) / 2};
        return BentoCard{widget, readingOf(widget), WidgetContent(content)};
    };
    made.show = [first, second](const BentoCard& card) {
        const auto* content = card.content->as<RankingContent>();
        first->setShare(content->shares[0]);
        second->setShare(content->shares[1]);
    };
    return made;
}

// Builds the window once and leaves it showing step 0. The benchmarks then drive it through
// `arrive`, which only marks a card, and `frame`, which paints what was marked.
struct Board {
    // Declared before the cards so that it is destroyed after them. The grid makes the cards
    // children of this window, and a window that went first would delete them while their
    // `unique_ptr`s still held them.
    std::unique_ptr<QWidget> window;
    std::vector<BenchCard> cards;
    PaintCounter counter;

    Board() {
        // Has to come before the first widget, as Qt needs its application object to exist by
        // then.
        bench::widgetApp();
        // Motion would only stretch a change over later frames: measure the change itself.
        EnvironmentOverrides still = KitEnvironment::shared().appOverrides();
        // Changed in a copy and handed back whole, which keeps the other overrides as they were.
        still.reduceMotion = true;
        KitEnvironment::shared().setAppOverrides(still);
        window = std::make_unique<QWidget>();
        auto* grid = new QGridLayout(window.get());
        // The order matters below: index 3 is the level card, and the size test relies on it.
        const std::function<BenchCard(BentoWidget, double)> makers[] = {dialCard, traceCard, ledgerCard, levelCard,
                                                                        rankCard};
        for (int i = 0; i < 17; ++i) {
            const auto widget = static_cast<BentoWidget>(i);
            // Seventeen cards over five makers: dial and trace come four times, the other three
            // kinds three times.
            cards.push_back(makers[i % 5](widget, i * 0.37));
            BenchCard& card = cards.back();
            card.card->setFixedSize(i % 5 == 3 ? QSize(210, 210) : QSize(440, 210));
            grid->addWidget(card.card.get(), i / 4, i % 4);
            // Step 0 is what every card holds at the start. Benchmarks that want a change
            // therefore begin at step 1, and the one that wants none asks for step 0 again.
            card.last = card.read(0);
            card.show(card.last);
        }
        window->show();
        QApplication::processEvents();
        // Put in after the first events have run, so the paints of opening are not counted. Covers
        // the widgets that exist now, at any depth; one created later would go uncounted.
        for (QWidget* inside : window->findChildren<QWidget*>()) inside->installEventFilter(&counter);
    }

    // A new reading for one card: its views take it only when its card
    // changed, and it is marked for the next frame.
    bool arrive(BenchCard& card, int step) {
        // The record is built before it can be compared, so even an unchanged card pays for its
        // reading.
        BentoCard next = card.read(step);
        if (next == card.last) return false;
        card.last = std::move(next);
        card.show(card.last);
        // Only schedules a paint. Without `frame`, a repaint of the card or a turn of the event
        // loop, nothing is drawn.
        card.card->update();
        return true;
    }

    // The frame: everything marked is painted at once, as the window would.
    void frame() { window->repaint(); }
};

void BM_OverviewCardsRepaintOne(benchmark::State& state) {
    Board board;
    int step = 1;
    for (auto _ : state) {
        // The step picks the card as well as its reading: step 1 takes card 1, step 17 card 0. The
        // time is thus an average over all five kinds, and a card's readings lie 17 steps apart.
        BenchCard& card = board.cards[static_cast<std::size_t>(step % 17)];
        board.arrive(card, step++);
        // Paints at once and whatever `arrive` answered, so every iteration holds one repaint.
        card.card->repaint();
    }
}
// Repeated so that the report can give a median; the single runs are left out of it.
BENCHMARK(BM_OverviewCardsRepaintOne)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OverviewCardsRepaintAll(benchmark::State& state) {
    Board board;
    int step = 1;
    for (auto _ : state) {
        // All cards take the same step and differ by their phase; the marks they leave are painted
        // together in one frame.
        for (BenchCard& card : board.cards) board.arrive(card, step);
        board.frame();
        ++step;
    }
}
BENCHMARK(BM_OverviewCardsRepaintAll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OverviewCardsUnchanged(benchmark::State& state) {
    Board board;
    // Lets paints still waiting from the setup happen before the count is taken.
    QApplication::processEvents();
    const int before = board.counter.paints;
    int repainted = 0;
    for (auto _ : state) {
        // The same reading again: every card equals the one it drew.
        for (BenchCard& card : board.cards) repainted += board.arrive(card, 0) ? 1 : 0;
    }
    // Updates are delivered by the event loop, which the timed loop never runs. A card marked by
    // mistake would paint here and show in the count.
    QApplication::processEvents();
    state.counters["repainted"] = repainted;
    state.counters["paints"] = board.counter.paints - before;
}
BENCHMARK(BM_OverviewCardsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_OverviewCardsFontsAndIcons(benchmark::State& state) {
    bench::widgetApp();
    // Keeps the address, not a copy: two equal fonts could still be two objects, and only the
    // address tells them apart.
    const QFont* first = &WidgetFont::figure();
    const auto path = std::string("/nowhere/Report.pdf");
    // The first lookup is made outside the loop, so the loop times the repeated ones.
    widgetArtworkIcon(WidgetArtworkRef::file(path));
    bool shared = true;
    for (auto _ : state) {
        // Once false it stays false, so a single differing address is enough to turn the counter
        // to 0.
        shared = shared && &WidgetFont::figure() == first;
        benchmark::DoNotOptimize(widgetArtworkIcon(WidgetArtworkRef::file(path)));
    }
    state.counters["fontMadeOnce"] = shared ? 1 : 0;
    // Asks the cache directly, under the bare path as key, whether the lookups left an entry
    // there.
    state.counters["iconCached"] = sharedIconCache().value(path).has_value() ? 1 : 0;
}
BENCHMARK(BM_OverviewCardsFontsAndIcons)->Unit(benchmark::kNanosecond);

}  // namespace

