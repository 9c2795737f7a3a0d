#pragma once

// The one QApplication of a bench run that needs widgets, offscreen when
// there is no display.

#include "BenchCpu.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace vantry::bench {

inline QApplication* widgetApp() {
    static int argc = 1;
    static char name[] = "vantry_bench";
    static char* argv[] = {name, nullptr};
    if (auto* existing = QCoreApplication::instance()) return qobject_cast<QApplication*>(existing);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return new QApplication(argc, argv);
}

// Runs the event loop for `seconds`; answers the share of one core used.
inline double cpuShareOver(double seconds) {
    const double cpuBefore = ownCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), qApp,
                       [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    return wall > 0 ? 100.0 * (ownCpuSeconds() - cpuBefore) / wall : 0;
}

}  // namespace vantry::bench
