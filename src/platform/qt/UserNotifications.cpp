#include "platform/qt/UserNotifications.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace vantry {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

const Log& notificationsLog() {
    static const Log log("notifications");
    return log;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QObject* parent) : QObject(parent) {}

bool notificationServerPresent(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

bool FreedesktopNotifications::isAvailable() const { return notificationServerPresent(QDBusConnection::sessionBus()); }

void FreedesktopNotifications::post(const QString& title, const QString& body, const QString& identifier) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    uint replaces = 0;
    if (auto found = shownIds_.find(identifier); found != shownIds_.end()) replaces = found->second;
    call << QStringLiteral("Vantry") << replaces << QString() << title << body << QStringList() << QVariantMap()
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            notificationsLog().info("notification not shown: {}", reply.error().message().toStdString());
        else
            shownIds_[identifier] = reply.value();
        w->deleteLater();
    });
}

std::shared_ptr<UserNotifying> systemNotifications() {
    static std::shared_ptr<UserNotifying> shared = std::make_shared<FreedesktopNotifications>();
    return shared;
}

}  // namespace vantry
