// The Network header's live dot beating in a shown window, beside the same
// window with the dot still: what the beat itself costs at rest, as a share
// of one core over VANTRY_DOT_SECONDS (10 by default) each. The frame budget
// keeps it to 15 frames a second of a 7-pixel repaint. Run alone on a display
// (a widget app cannot share the process with a console one):
//   vantry_bench --benchmark_filter=BM_LiveDotShown
#include "BenchWidgetApp.h"
#include "network/views/LiveDot.h"
#include "ui/views/LoopEffect.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace vantry;

void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_LiveDotShown(benchmark::State& state) {
    if (!bench::widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    double seconds = 10;
    if (const char* env = std::getenv("VANTRY_DOT_SECONDS")) seconds = std::atof(env);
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

}  // namespace
