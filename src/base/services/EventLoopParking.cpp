#include "base/services/EventLoopParking.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace vantry {

EventLoopParking::EventLoopParking() {
    auto* application = QCoreApplication::instance();
    auto* dispatcher = application ? application->eventDispatcher() : nullptr;
    if (!dispatcher) return;  // never parked: callers keep posting
    // Both dispatchers (glib and poll) signal before they wait; what runs
    // after the wait reaches the main thread as events, which the filter sees.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { setParked(true); },
            Qt::DirectConnection);
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { setParked(false); }, Qt::DirectConnection);
    application->installEventFilter(this);
}

EventLoopParking::~EventLoopParking() {
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool EventLoopParking::eventFilter(QObject*, QEvent*) {
    setParked(false);
    return false;
}

}  // namespace vantry
