// The collection browser with 100,000 items, offscreen: handing the model in
// (identifiers, their index, the geometry and the widgets in view) should
// take under 150 ms, and one scroll frame (moving the view, making and
// dropping the item widgets that come and go, painting) under 8 ms, in the
// list and in the grid. Run alone:
//   vantry_bench --benchmark_filter=BM_CollectionBrowser
#include "BenchWidgetApp.h"
#include "ui/DesignTokens.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace {

using namespace vantry;

// Divided over ten sections by kItems / 10, so it has to stay a multiple of 10 or the model comes
// out smaller than this number. The labels of the model benchmark spell the count out and need
// changing with it.
constexpr int kItems = 100000;

struct BenchItem {
    QString id;
    QString name;
};

// Item ids run on from one section to the next: item 5 of section 3 is 3 * 10000 + 5 = 30005. They
// are therefore unique over the whole model, while section ids are just "0" to "9".
std::vector<CollectionSection<BenchItem>> sections() {
    std::vector<CollectionSection<BenchItem>> made(10);
    for (int section = 0; section < 10; ++section) {
        made[section].id = QString::number(section);
        made[section].title = QStringLiteral("Section ") + QString::number(section);
        made[section].items.reserve(kItems / 10);
        for (int index = 0; index < kItems / 10; ++index) {
            const QString id = QString::number(section * (kItems / 10) + index);
            made[section].items.push_back({id, QStringLiteral("Application ") + id});
        }
    }
    return made;
}

CollectionItemViews<BenchItem, QString> views() {
    // Static, so the pixmap is drawn once and not inside the timed calls to views(), and the
    // captureless cell callback can still use it. A QPixmap needs the GUI application to exist, so
    // bench::widgetApp() has to come before the first call.
    static const QIcon icon = [] {
        QPixmap pixmap(56, 56);
        pixmap.fill(Qt::darkCyan);
        return QIcon(pixmap);
    }();
    CollectionItemViews<BenchItem, QString> made;
    made.id = [](const BenchItem& item) { return item.id; };
    made.destination = [](const BenchItem& item) { return std::optional(item.id); };
    made.push = [](const QString&) {};
    made.rowLabel = [](const BenchItem& item) { return item.name; };
    made.row = [](const BenchItem& item) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new KitText(item.name, styleFont(TextStyle::body), tokens::inkLabel), 1);
        line->addWidget(new KitText(QStringLiteral("1.2 GB"), tokens::mono11, tokens::inkMuted));
        row->setFixedHeight(28);
        return row;
    };
    made.cell = [](const BenchItem& item) {
        return new CollectionTile(icon, item.name, false, true, std::nullopt, nullptr,
                                  new KitText(QStringLiteral("1.2 GB"), tokens::mono11, tokens::inkMuted));
    };
    made.rowMenu = [](const BenchItem&, QMenu&) {};
    return made;
}

// The browser's binding is made to selection, which is declared first so that it is destroyed
// after the browser.
struct Fixture {
    std::set<QString> selection;
    std::unique_ptr<CollectionBrowser> browser;
    // The initialiser creates the browser before the body runs, so the caller must already have
    // called bench::widgetApp(), as both benchmarks do.
    explicit Fixture(CollectionLayout layout) : browser(std::make_unique<CollectionBrowser>()) {
        bench::widgetApp();
        browser->resize(900, 700);
        browser->show();
        // Delivers the pending show and resize events first, so the content arrives in a view that
        // is already on screen at 900 by 700.
        QCoreApplication::processEvents();
        browser->setContent(sections(), layout, false, Binding<std::set<QString>>::to(selection), views());
        // Works off what the first hand-in posted, keeping it out of the timed loops.
        QCoreApplication::processEvents();
    }
};

void BM_CollectionBrowserModel(benchmark::State& state) {
    bench::widgetApp();
    const auto layout = static_cast<CollectionLayout>(state.range(0));
    Fixture fixture(layout);
    std::set<QString> selection;
    for (auto _ : state) {
        state.PauseTiming();
        // Making 100,000 items with their strings is costly, so it happens with the clock stopped;
        // the timed call just moves the result in. The browser is already full from the fixture,
        // so each iteration measures a replacement, not a first fill.
        auto made = sections();
        state.ResumeTiming();
        fixture.browser->setContent(std::move(made), layout, false, Binding<std::set<QString>>::to(selection),
                                    views());
        state.PauseTiming();
        // Widgets given to deleteLater() wait for this event. Sending it here frees them before
        // the next iteration, so they don't pile up, and their destruction is not timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(layout == CollectionLayout::grid ? "grid, 100000 items" : "list, 100000 items");
}
BENCHMARK(BM_CollectionBrowserModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CollectionBrowserScrollFrame(benchmark::State& state) {
    bench::widgetApp();
    const auto layout = static_cast<CollectionLayout>(state.range(0));
    Fixture fixture(layout);
    QScrollBar* bar = fixture.browser->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // A brisk scroll: 90 pixels a frame, so items come and go every frame.
        position = (position + 90) % std::max(bar->maximum(), 1);
        // The position wraps below the maximum: with a maximum of 1000, 990 is followed by 1080 %
        // 1000 = 80. The floor of 1 avoids a division by zero when nothing can scroll.
        bar->setValue(position);
        // repaint() paints at once, where update() would just post a request and leave the
        // painting out of this frame's time.
        fixture.browser->viewport()->repaint();
        // Unlike in the model benchmark, this runs with the clock on, as dropping the items that
        // left the view is part of a frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["live items"] = static_cast<double>(fixture.browser->liveItems().size());
    state.SetLabel(layout == CollectionLayout::grid ? "grid" : "list");
}
BENCHMARK(BM_CollectionBrowserScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
