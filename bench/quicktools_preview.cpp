// The file preview of a 40 MP JPEG: from the start to the first paint of its
// picture, decoded at 1024 pixels by a fresh thumbnail store (nothing
// cached), against `gdk-pixbuf-thumbnailer -s 1024` on the same file as a
// process of its own. It must be ready in at most 1.2 times the
// thumbnailer's time; "ratio" is preview / thumbnailer (medians) and
// "load1" the one-minute load average during the run. Run alone (a widget app):
//   vantry_bench --benchmark_filter=BM_QuickLookPreview
#include "BenchRun.h"
#include "BenchWidgetApp.h"
#include "files/views/QuickLookPreview.h"
#include "ui/services/ThumbnailStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace vantry;

// 7,300 × 5,480 (40 MP) with detail everywhere, so the codec has real work.
const std::string& fortyMegapixelJpeg() {
    static QTemporaryDir folder;
    static const std::string path = [] {
        QImage image(7300, 5480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3) & 255);
        }
        const std::string out = folder.filePath("photo.jpg").toStdString();
        image.save(QString::fromStdString(out), "JPEG", 90);
        return out;
    }();
    return path;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_QuickLookPreview(benchmark::State& state) {
    bench::widgetApp();
    const std::string& photo = fortyMegapixelJpeg();
    std::vector<double> previews;
    for (auto _ : state) {
        ThumbnailStore store;  // a cold cache each time
        bool ready = false;
        QElapsedTimer timer;
        timer.start();
        QuickLookPreview preview(photo, [&ready](bool now) { ready = now; }, nullptr, &store);
        preview.resize(1024, 768);
        preview.show();
        while (!ready || preview.shown() != QuickLookPreview::Shown::picture) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        previews.push_back(seconds);
    }

    std::vector<double> thumbnailer;
    QTemporaryDir out;
    for (int run = 0; run < 5; ++run) {
        const bench::Run made = bench::runProgram(
            {"/usr/bin/gdk-pixbuf-thumbnailer", "-s", "1024", photo, out.filePath("t.png").toStdString()});
        if (made.ran) thumbnailer.push_back(made.seconds);
    }
    double load[1] = {0};
    ::getloadavg(load, 1);
    state.counters["preview_ms"] = median(previews) * 1000;
    state.counters["thumbnailer_ms"] = median(thumbnailer) * 1000;
    state.counters["ratio"] = thumbnailer.empty() ? 0 : median(previews) / median(thumbnailer);
    state.counters["load1"] = load[0];
}
BENCHMARK(BM_QuickLookPreview)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
