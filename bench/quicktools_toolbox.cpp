// The Tools page with all nine tools in its grid: built, laid out at a
// window's width and painted once; the target is under 16 ms. Sockets are
// sorted only when the ports menu opens, never in a paint. Run alone:
//   vantry_bench --benchmark_filter=BM_Toolbox
#include "BenchWidgetApp.h"
#include "model/services/QuickToolsState.h"
#include "network/services/NetworkTabState.h"
#include "quicktools/views/ToolboxSection.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace vantry;

std::vector<NetworkSocket> manySockets() {
    std::vector<NetworkSocket> sockets;
    for (int index = 0; index < 200; ++index) {
        NetworkSocket socket;
        socket.pid = 1000 + index;
        socket.startTime = 1;
        socket.port = 3000 + (index * 37) % 5000;
        socket.processName = "node";
        socket.id = std::to_string(socket.pid) + ":*:" + std::to_string(socket.port) + ":listening";
        sockets.push_back(socket);
    }
    return sockets;
}

void BM_ToolboxBuildAndPaint(benchmark::State& state) {
    bench::widgetApp();
    QuickToolsState quickTools;
    NetworkTabState network;
    network.setSockets(manySockets());
    QImage canvas(980, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ToolboxSection section(quickTools, network);
        section.resize(canvas.size());
        section.show();
        QCoreApplication::sendPostedEvents();
        QPainter painter(&canvas);
        section.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_ToolboxBuildAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
