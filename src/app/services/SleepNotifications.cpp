#include "app/services/SleepNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace vantry {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepNotifications::SleepNotifications(QObject* parent) : SleepNotifications(QDBusConnection::systemBus(), parent) {}

SleepNotifications::SleepNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), arrivals_(kService, bus_, QDBusServiceWatcher::WatchForRegistration) {
    if (!bus_.isConnected()) return;
    watching_ = bus_.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                            SLOT(prepareForSleep(bool)));
    if (!watching_) return;
    // A login manager started (or restarted) after us has no inhibitor of ours.
    connect(&arrivals_, &QDBusServiceWatcher::serviceRegistered, this, [this] { takeInhibitor(); });
    takeInhibitor();
}

void SleepNotifications::takeInhibitor() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Vantry")
         << QStringLiteral("Resuming paused processes before sleep") << QStringLiteral("delay");
    QDBusReply<QDBusUnixFileDescriptor> reply = bus_.call(call, QDBus::Block, 2000);
    inhibitor_ = reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
}

void SleepNotifications::prepareForSleep(bool sleeping) {
    if (sleeping) {
        emit willSleep();
        // Closing the descriptor lets the machine go to sleep.
        inhibitor_ = QDBusUnixFileDescriptor();
    } else {
        emit didWake();
        takeInhibitor();
    }
}

}  // namespace vantry
