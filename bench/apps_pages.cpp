// The Apps page over 1,000 installed apps (a generated tree of desktop
// entries, each with its own icon name), offscreen: the first frame of the
// grid should take under 80 ms, one scroll frame under 8 ms and one
// keystroke in the search under 10 ms; a stock QListView over the same
// names and icons is measured beside it (the page should stay within 1.5
// times its first frame). Run alone:
//   vantry_bench --benchmark_filter=BM_AppsPage
#include "BenchWidgetApp.h"
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/UninstallListView.h"
#include "disk/services/DiskState.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SystemArtwork.h"

#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vantry;

// The icon grid and the stock list both draw this many entries. The labels set at the end of the
// benchmarks spell out 1000 as text, so they must change with it.
constexpr int kApps = 1000;

// 1,000 desktop entries in a private folder, made once.
const std::vector<InstalledApp>& generatedApps() {
    // Declared before the list, because the list's initializer writes into it. Being static, the
    // folder stays on disk until the process ends, so the paths stored in the entries remain valid
    // for all the benchmarks that share them.
    static QTemporaryDir folder;
    static const std::vector<InstalledApp> apps = [] {
        std::vector<InstalledApp> made;
        const char* icons[] = {"accessories-calculator", "utilities-terminal", "text-editor", "web-browser",
                               "applications-graphics", "system-file-manager"};
        for (int index = 0; index < kApps; ++index) {
            const std::string id = "org.bench.App" + std::to_string(index);
            const std::string path = folder.path().toStdString() + "/" + id + ".desktop";
            QFile file(QString::fromStdString(path));
            if (file.open(QIODevice::WriteOnly)) {
                // Six icon names repeat through the list: entry 8 takes icons[8 % 6], which is
                // "text-editor", the same as entry 2. Its version below becomes 1.8, while entry
                // 10 wraps round to 1.1.
                file.write(("[Desktop Entry]\nType=Application\nName=Bench App " + std::to_string(index) +
                            "\nExec=true\nIcon=" + icons[index % 6] + "\n")
                               .c_str());
            }
            made.emplace_back(path, "Bench App " + std::to_string(index), path, id, "1." + std::to_string(index % 9),
                              static_cast<std::int64_t>(index) * 1'000'000, 0, std::vector<std::string>{},
                              std::nullopt, std::nullopt, false, false, "Bench", false, std::nullopt);
        }
        return made;
    }();
    return apps;
}

// Members are destroyed in reverse order, so the view goes before the model whose apps and trash
// it was built over. Keep the model declared first.
struct Page {
    VantryModel model;
    std::unique_ptr<DesktopAppsView> view;
    Page() {
        bench::widgetApp();
        // The list is filled before the view is built, so the view's first frame already has the
        // whole list to lay out.
        model.apps().setInstalled(generatedApps());
        view = std::make_unique<DesktopAppsView>(model.apps(), model.disk().trash(), nullptr);
        // Set before anything is shown, so that reduced motion is in force from the first frame
        // and the measurements do not depend on animation.
        KitEnvironment::setOverrides(view.get(), {.reduceMotion = true});
        view->list()->showLayout(CollectionLayout::grid);
        view->resize(1000, 700);
    }
};

void BM_AppsPageFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    // Writes the desktop entries ahead of the loop; otherwise the first iteration would also pay
    // for creating 1,000 files.
    generatedApps();
    for (auto _ : state) {
        // Building the model and the view is part of the measured time, together with showing and
        // painting.
        Page page;
        page.view->show();
        // Paints at once instead of leaving the frame to the event loop, which this loop does not
        // run.
        page.view->repaint();
        state.PauseTiming();
        page.view.reset();
        // Objects handed to deleteLater wait for this event. Delivering it while the clock is
        // paused keeps one page's teardown out of the next page's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel("grid, 1000 apps");
}
BENCHMARK(BM_AppsPageFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AppsPageStockListViewFirstFrame(benchmark::State& state) {
    bench::widgetApp();
    const auto& apps = generatedApps();
    for (auto _ : state) {
        QStandardItemModel model;
        for (const InstalledApp& app : apps) {
            // The icons come from the same bundle paths as the page's entries, and looking them up
            // is timed here too. The model takes ownership of the new item.
            model.appendRow(new QStandardItem(SystemArtwork::iconForFile(app.bundlePath), QString::fromStdString(app.name)));
        }
        // The view does not own its model, so it is declared after it and is destroyed first.
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setModel(&model);
        view.resize(1000, 700);
        view.show();
        view.repaint();
    }
    state.SetLabel("QListView icon mode, 1000 apps");
}
BENCHMARK(BM_AppsPageStockListViewFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AppsPageScrollFrame(benchmark::State& state) {
    Page page;
    page.view->show();
    // Lets the first show and layout finish outside the timing. The scroll bar's maximum is read
    // in the loop and depends on that layout.
    QCoreApplication::processEvents();
    QScrollBar* bar = page.view->list()->browser()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // Moves on by 90 and wraps before the end: with a maximum of 1,000, position 990 becomes
        // 1080 % 1000 = 80. The lower bound of 1 avoids a division by zero when there is nothing
        // to scroll.
        position = (position + 90) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        page.view->list()->browser()->viewport()->repaint();
        // Widgets dropped while scrolling are freed inside the timed frame, so their cost counts
        // and they do not pile up over the 300 iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetLabel("grid");
}
BENCHMARK(BM_AppsPageScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_AppsPageSearchKeystroke(benchmark::State& state) {
    Page page;
    page.view->show();
    QCoreApplication::processEvents();
    const QString typed = QStringLiteral("bench app 12");
    int length = 0;
    for (auto _ : state) {
        // Runs from 1 to 12 and back to 1, since the text has 12 characters. The 60 iterations
        // therefore type it five times, and after a full query the next one is the single letter
        // "b", which widens the results again.
        length = length % typed.size() + 1;
        page.view->list()->setQuery(typed.left(length));
        page.view->list()->browser()->viewport()->repaint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_AppsPageSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
