// The disk scan stage: one frame of the scan frame's x-ray over a drive
// picture whose framed plate is 370 pixels (the sweep moved, the picture
// x-rayed and the frame painted; target under 4 ms, so 30 frames a second
// leave the main thread free), and the stage scanning in a window that is
// then hidden: its clock must stop, so the app's CPU over
// VANTRY_KIT_IDLE_SECONDS (30 by default) stays under 0.1 % of one core.
// Run alone (a widget app cannot share the process with a console one):
//   vantry_bench --benchmark_filter=BM_DiskScan
#include "BenchCpu.h"
#include "BenchWidgetApp.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskScanStage.h"
#include "disk/views/DrivePicture.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ScanFrameArtwork.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace vantry;

using bench::widgetApp;

double cpuShareOver(double seconds) {
    const double cpuBefore = bench::ownCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), qApp,
                       [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    return wall > 0 ? 100.0 * (bench::ownCpuSeconds() - cpuBefore) / wall : 0;
}

DiskVolume startupVolume() {
    DiskVolume volume;
    volume.id = "bench";
    volume.name = "Bench";
    volume.mountPath = "/";
    volume.role = VolumeRole::startup;
    volume.capacityBytes = 500'000'000'000;
    volume.availableBytes = 120'000'000'000;
    return volume;
}

void BM_DiskScanXRayFrame(benchmark::State& state) {
    if (!widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    constexpr double kEdge = 370 / ScanFrameArtwork::kFramedScale;
    ScanFrameArtwork frame(kEdge, tokens::brand2, tokens::brand1, true, new DrivePicture(startupVolume(), kEdge));
    // Still, so the bench's ticks are the only ones.
    KitEnvironment::setOverrides(&frame, EnvironmentOverrides{.reduceMotion = true});
    frame.show();
    QCoreApplication::processEvents();
    QEvent changed(KitEnvironment::changeEventType());
    for (auto _ : state) {
        QCoreApplication::sendEvent(&frame, &changed);  // moves the sweep and x-rays the picture
        frame.repaint();
    }
    state.counters["plate_px"] = frame.width();
    if (!frame.drawsXRay()) state.SkipWithError("the frame drew no x-ray");
}
BENCHMARK(BM_DiskScanXRayFrame)->Unit(benchmark::kMillisecond);

void BM_DiskScanStageHidden(benchmark::State& state) {
    if (!widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    double seconds = 30;
    if (const char* env = std::getenv("VANTRY_KIT_IDLE_SECONDS")) seconds = std::atof(env);
    for (auto _ : state) {
        DiskScanState scan;
        scan.setVolumes({startupVolume()});
        scan.setPhase(DiskScanState::Phase::scanning());
        auto stage = std::make_unique<DiskScanStage>(scan);
        stage->resize(1080, 860);
        stage->show();
        state.counters["shown_cpu_pct_of_one_core"] = cpuShareOver(3);
        stage->hide();
        const double hidden = cpuShareOver(seconds);
        state.counters["hidden_cpu_pct_of_one_core"] = hidden;
        state.counters["hidden_s"] = seconds;
        if (hidden >= 0.1) state.SkipWithError("a hidden scan stage costs 0.1 % of a core or more");
    }
}
BENCHMARK(BM_DiskScanStageHidden)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
