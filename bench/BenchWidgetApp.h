#pragma once

// The one QApplication of a bench run that needs widgets, offscreen when
// there is no display.

#include <QApplication>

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

}  // namespace vantry::bench
