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

// Counts the frames a widget paints.
class PaintCounter : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++frames;
        return QObject::eventFilter(watched, event);
    }
};

void BM_DiskScanXRayFrame(benchmark::State& state) {
    if (!widgetApp()) {
        state.SkipWithError("another bench made a console application: run this one alone");
        return;
    }
    constexpr double kEdge = 370 / ScanFrameArtwork::kFramedScale;
    // The frame's own clock drives it (at most 30 ticks a second); the cost
    // of a frame is the CPU spent over the frames painted.
    QWidget window;
    KitEnvironment::setOverrides(&window, EnvironmentOverrides{.reduceMotion = false});
    auto& frame = *new ScanFrameArtwork(kEdge, tokens::brand2, tokens::brand1, true,
                                        new DrivePicture(startupVolume(), kEdge), &window);
    PaintCounter counter;
    frame.installEventFilter(&counter);
    window.resize(400, 400);
    window.show();
    for (auto _ : state) {
        counter.frames = 0;
        const double cpuBefore = bench::ownCpuSeconds();
        QTimer::singleShot(std::chrono::seconds(3), qApp, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        const double cpu = bench::ownCpuSeconds() - cpuBefore;
        state.counters["frames"] = counter.frames;
        state.counters["cpu_ms_per_frame"] = counter.frames > 0 ? 1000.0 * cpu / counter.frames : 0;
    }
    state.counters["plate_px"] = frame.width();
    if (!frame.drawsXRay() || counter.frames == 0) state.SkipWithError("the frame drew no moving x-ray");
}
BENCHMARK(BM_DiskScanXRayFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
