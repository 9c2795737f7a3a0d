#include "base/services/ResumeOnThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>

namespace vantry {

void resumeOnThread(QThread* thread, std::coroutine_handle<> coroutine) {
    runOnThread(thread, [coroutine] { coroutine.resume(); });
}

void runOnThread(QThread* thread, std::function<void()> work) {
    QObject* context = nullptr;
    if (auto* application = QCoreApplication::instance(); application && application->thread() == thread) {
        context = application;
    } else if (thread) {
        // The event dispatcher lives on its thread, so a call queued to it
        // runs there.
        context = QAbstractEventDispatcher::instance(thread);
    }
    if (!context) {
        work();
        return;
    }
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace vantry
