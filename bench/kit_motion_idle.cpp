// The kit's animated pieces in a window, shown and then hidden: every
// endless motion (alive loops, shimmering text, spinners, orbiting files, a
// working progress plate, a running morph button) must stop with the
// window, so the app's CPU over VANTRY_KIT_IDLE_SECONDS (30 by default) with
// everything hidden stays under 0.5 % of one core. CPU from /proc/self/stat.
// Run alone (a widget app cannot share the process with a console one):
//   vantry_bench --benchmark_filter=BM_KitMotion
#include "BenchCpu.h"
#include "BenchWidgetApp.h"
#include "ui/DesignTokens.h"
#include "ui/ProgressPlateParameters.h"
#include "ui/views/IconTile.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MorphActionButton.h"
#include "ui/views/OrbitingFilesArtwork.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/Spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace vantry;

using bench::widgetApp;

using bench::cpuShareOver;

std::unique_ptr<QWidget> animatedWindow() {
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    auto* loops = new QHBoxLayout;
    auto* breathing = new IconTile("bolt.heart", tokens::brand2, tokens::brand2.at(0.14), 40);
    new Breathe(breathing, 1.6, 1.05);
    auto* bouncing = new IconTile("arrow.down", tokens::teal, tokens::teal.at(0.14), 40);
    new PlungeBounce(bouncing);
    auto* pulsing = new IconTile("network", tokens::greenSolid, tokens::greenSolid.at(0.14), 40);
    new LivePulse(pulsing, 0.55, 1.08);
    auto* glowing = new IconTile("sparkles", tokens::cyan1, tokens::cyan1.at(0.14), 40);
    new Glow(glowing, 1.8);
    for (QWidget* tile : {breathing, bouncing, pulsing, glowing}) loops->addWidget(tile);
    loops->addWidget(new Spinner(Spinner::Size::regular));
    column->addLayout(loops);
    column->addWidget(new ShimmerText("Looking through your caches…", tokens::inkBody, tokens::white));
    auto* plate = new ProgressPlate(8);
    plate->setFixedSize(520, 52);
    plate->setFraction(0.4);
    plate->setWorking(true);
    column->addWidget(plate);
    column->addWidget(
        new OrbitingFilesArtwork(90, true, new IconTile("externaldrive", tokens::brand2, tokens::brand2.at(0.14), 90)));
    auto* morph =
        new MorphActionButton("Rescan", QString("Scanning…"), "arrow.clockwise", tokens::accentText, false, {});
    morph->setRunning(true);
    column->addWidget(morph);
    return window;
}

void BM_KitMotionHidden(benchmark::State& state) {
    if (!widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    double seconds = 30;
    if (const char* env = std::getenv("VANTRY_KIT_IDLE_SECONDS")) seconds = std::atof(env);
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = animatedWindow();
        window->show();
        window->activateWindow();
        state.counters["shown_cpu_pct_of_one_core"] = cpuShareOver(3);
        window->hide();
        const double hidden = cpuShareOver(seconds);
        state.counters["hidden_cpu_pct_of_one_core"] = hidden;
        state.counters["hidden_s"] = seconds;
        if (hidden >= 0.5) state.SkipWithError("hidden animations cost 0.5 % of a core or more");
    }
}
BENCHMARK(BM_KitMotionHidden)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One frame of the progress plate's shading at the working screen's size.
void BM_KitMotionPlateFrame(benchmark::State& state) {
    double warp = 0;
    for (auto _ : state) {
        warp += 1.0 / 30;
        benchmark::DoNotOptimize(ProgressPlate::shade(QSizeF(520, 52), ProgressPlateParameters::make(0.4, 1, warp)));
    }
}
BENCHMARK(BM_KitMotionPlateFrame)->Unit(benchmark::kMillisecond);

}  // namespace
