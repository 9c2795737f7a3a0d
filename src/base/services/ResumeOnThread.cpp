#include "base/services/ResumeOnThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>

namespace vantry {

void resumeOnThread(QThread* thread, std::coroutine_handle<> coroutine) {
    QObject* context = nullptr;
    if (auto* application = QCoreApplication::instance(); application && application->thread() == thread) {
        context = application;
    } else if (thread) {
        // The event dispatcher lives on its thread, so a call queued to it
        // runs there.
        context = QAbstractEventDispatcher::instance(thread);
    }
    if (!context) {
        coroutine.resume();
        return;
    }
    QMetaObject::invokeMethod(context, [coroutine] { coroutine.resume(); }, Qt::QueuedConnection);
}

}  // namespace vantry
