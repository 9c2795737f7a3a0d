// The Network header's live dot beating in a shown window, beside the same
// window with the dot still: what the beat itself costs at rest, as a share
// of one core over VANTRY_DOT_SECONDS (10 by default) each. The frame budget
// keeps it to 15 frames a second of a 7-pixel repaint. Run alone on a display
// (a widget app cannot share the process with a console one):
//   vantry_bench --benchmark_filter=BM_LiveDotShown
#include "BenchWidgetApp.h"
#include "app/services/VantryModel.h"
#include "model/services/SettingsState.h"
#include "network/views/LiveDot.h"
#include "app/views/DesktopDashboardView.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/ToastHost.h"

#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using namespace vantry;

void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long each figure is taken over (VANTRY_DOT_SECONDS, 10 s), or 0 when
// the bench cannot run here.
double dotBenchSeconds(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return 0;
    }
    const char* env = std::getenv("VANTRY_DOT_SECONDS");
    return env ? std::atof(env) : 10;
}

void BM_LiveDotShown(benchmark::State& state) {
    const double seconds = dotBenchSeconds(state);
    if (seconds <= 0) return;
    for (auto _ : state) {
        QWidget window;
        window.resize(480, 120);
        auto* dot = new LiveDot(&window);
        dot->move(20, 20);
        new QLabel(QStringLiteral("No network activity"), &window);
        window.show();
        wait(800);  // mapped, exposed and first painted
        if (!dot->pulse()->isLooping()) state.SkipWithError("the dot never started to beat");
        const double beating = bench::cpuShareOver(seconds);
        dot->hide();
        wait(500);  // the settle after the stop has run out
        const double still = bench::cpuShareOver(seconds);
        state.counters["beating_cpu_pct_of_one_core"] = beating;
        state.counters["still_cpu_pct_of_one_core"] = still;
        std::fprintf(stderr, "live dot beating %.3f %% of one core, window without it %.3f %% (over %.0f s each)\n",
                     beating, still, seconds);
    }
}
BENCHMARK(BM_LiveDotShown)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Counts the paint events a widget receives.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// What a beat costs the app on the Network page in the main window, by what
// stands over the window as the toast layer does: the toast layer as it is
// (hidden while no toast is up), or an empty see-through layer over the
// whole window, as the toast layer stood before, painted with each beat and
// making Qt compose the beat from the window's root through the page's
// widgets. CPU microseconds of the process per frame over
// VANTRY_DOT_SECONDS. It keeps preferences: run it with HOME and
// XDG_CONFIG_HOME set to a folder of its own.
void BM_LiveDotUnderALayer(benchmark::State& state) {
    const double seconds = dotBenchSeconds(state);
    if (seconds <= 0) return;
    for (auto _ : state) {
        VantryModel model;
        model.settings().setFeatures({FeatureFlag::network});
        model.setNeedsOnboarding(false);
        QMainWindow window;
        window.resize(1080, 760);
        window.setCentralWidget(new DesktopDashboardView(model));
        QWidget* layer = nullptr;
        if (state.range(0) == 0) {
            layer = new ToastHost(&window);
        } else {
            layer = new QWidget(&window);
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
            layer->setAttribute(Qt::WA_NoSystemBackground);
            layer->setGeometry(window.rect());
        }
        window.show();
        model.navigate(DesktopSection::network);
        wait(1500);  // mapped, exposed and first painted
        auto* dot = window.findChild<LiveDot*>();
        if (!dot || !dot->pulse()->isLooping()) {
            state.SkipWithError("the page's dot never started to beat");
            break;
        }
        auto* dotPaints = new Paints(dot);
        auto* layerPaints = new Paints(layer);
        const double before = processCpuMicroseconds();
        wait(static_cast<int>(seconds * 1000));
        const double used = processCpuMicroseconds() - before;
        const int frames = std::max(1, dotPaints->count);
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["cpu_us_per_frame"] = used / frames;
        state.counters["layer_paints_per_frame"] = double(layerPaints->count) / frames;
    }
}
BENCHMARK(BM_LiveDotUnderALayer)
    ->ArgName("emptyLayer")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// What any frame of a 7-pixel decoration costs a Qt widget app on this
// display, beside which the dot's figure above is read: a bare window of the
// main window's size whose 7-pixel child is woken at the dot's rate (2.75
// frames a second), and either only woken (`repaint:0`, the timer's wake and
// the event loop alone) or repainted (`repaint:1`: the paint pass, the
// backing store's flush and, since each frame repaints the pixels the last
// one sent, its wait for the display server to have read them). CPU
// microseconds of the process per frame over VANTRY_DOT_SECONDS.
// A 7-pixel square in one of two greens, a new one each frame.
class Spot : public QWidget {
public:
    using QWidget::QWidget;
    bool light = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), light ? Qt::green : Qt::darkGreen);
    }
};

void BM_SevenPixelFrameFloor(benchmark::State& state) {
    const double seconds = dotBenchSeconds(state);
    if (seconds <= 0) return;
    const bool repaint = state.range(0) != 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1080, 760);
        auto* spot = new Spot(&window);
        spot->setGeometry(20, 20, 7, 7);
        window.show();
        wait(800);  // mapped, exposed and first painted
        auto* paints = new Paints(spot);
        int wakes = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            ++wakes;
            if (!repaint) return;
            spot->light = !spot->light;
            spot->update();
        });
        beat.start(static_cast<int>(1000 / 2.75));
        const double before = processCpuMicroseconds();
        wait(static_cast<int>(seconds * 1000));
        const double used = processCpuMicroseconds() - before;
        if (repaint && paints->count < wakes / 2) state.SkipWithError("the spot was not repainted at its wakes");
        state.counters["wakes_per_s"] = wakes / seconds;
        state.counters["paints_per_wake"] = wakes ? double(paints->count) / wakes : 0;
        state.counters["cpu_us_per_frame"] = used / std::max(1, wakes);
    }
}
BENCHMARK(BM_SevenPixelFrameFloor)
    ->ArgName("repaint")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
