#include "platform/qt/SystemRestart.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vantry {

std::string_view userMessage(RestartError error) {
    switch (error) {
        case RestartError::managerAbsent: return "The system's login manager could not be reached.";
        case RestartError::refused: return "Restarting was not allowed.";
        case RestartError::failed: return "The login manager did not restart the computer.";
    }
    return "";
}

LogindRestart::LogindRestart(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

RestartError LogindRestart::errorFor(const QString& name) {
    static const QStringList absent{QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                    QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                    QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                    QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                    QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                    QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")};
    static const QStringList refused{QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                     QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                                     QStringLiteral("org.freedesktop.PolicyKit1.Error.NotAuthorized"),
                                     QStringLiteral("org.freedesktop.PolicyKit1.Error.Cancelled")};
    if (absent.contains(name)) return RestartError::managerAbsent;
    if (refused.contains(name)) return RestartError::refused;
    return RestartError::failed;
}

void LogindRestart::restart(std::function<void(std::optional<RestartError>)> done) {
    if (!bus_.isConnected()) {
        if (done) done(RestartError::managerAbsent);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Reboot"));
    call << true;  // interactive: polkit may ask the user
    call.setInteractiveAuthorizationAllowed(true);
    // The user may take a while to answer polkit.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 10 * 60 * 1000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                QDBusPendingReply<> reply = *finished;
                if (!done) return;
                if (reply.isError()) {
                    done(errorFor(reply.error().name()));
                    return;
                }
                done(std::nullopt);
            });
}

}  // namespace vantry
