#include "notch/services/NotchFocusReading.h"

#include "base/services/BackgroundLane.h"
#include "overview/services/DoNotDisturbReader.h"
#include "platform/CommandRunner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent>

namespace vantry {

std::function<void(std::function<void(std::optional<bool>)>)> notchFocusReader(std::shared_ptr<CommandRunner> runner) {
    return [runner](std::function<void(std::optional<bool>)> done) {
        QPointer<QCoreApplication> application(QCoreApplication::instance());
        (void)QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(), [runner, done = std::move(done), application] {
            const std::optional<bool> on = DoNotDisturbReader::read(QDBusConnection::sessionBus(), *runner);
            if (!application) return;
            QMetaObject::invokeMethod(application, [done, on] { done(on); }, Qt::QueuedConnection);
        });
    };
}

}  // namespace vantry
