#include "platform/qt/PortalInhibit.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>

namespace vantry {

bool PortalInhibit::available() const {
    if (!bus_.isConnected()) return false;
    QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon) return false;
    if (daemon->isServiceRegistered(QString::fromLatin1(kService)).value()) return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(QString::fromLatin1(kService));
}

void PortalInhibit::inhibit(unsigned flags, const QString& reason,
                            std::function<void(std::optional<QString> handle)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Inhibit"),
                                                       QStringLiteral("Inhibit"));
    call << QString() << static_cast<uint>(flags) << QVariantMap{{QStringLiteral("reason"), reason}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         QDBusPendingReply<QDBusObjectPath> reply = *finished;
                         finished->deleteLater();
                         if (reply.isError()) {
                             done(std::nullopt);
                         } else {
                             done(reply.value().path());
                         }
                     });
}

void PortalInhibit::release(const QString& handle) {
    QDBusMessage close = QDBusMessage::createMethodCall(QString::fromLatin1(kService), handle,
                                                        QStringLiteral("org.freedesktop.portal.Request"),
                                                        QStringLiteral("Close"));
    bus_.asyncCall(close);
}

}  // namespace vantry
