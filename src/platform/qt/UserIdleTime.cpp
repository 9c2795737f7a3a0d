#include "platform/qt/UserIdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>

namespace vantry {

namespace {

std::optional<QVariant> sessionProperty(QDBusConnection& bus, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.Session") << name;
    QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) return std::nullopt;
    return reply.value().variant();
}

}  // namespace

double idleSecondsFrom(bool idleHint, std::uint64_t idleSinceMicros, std::chrono::system_clock::time_point now) {
    if (!idleHint || idleSinceMicros == 0) return 0;
    auto since = std::chrono::system_clock::time_point(std::chrono::microseconds(idleSinceMicros));
    double seconds = std::chrono::duration<double>(now - since).count();
    return seconds > 0 ? seconds : 0;
}

std::optional<double> secondsSinceLastInput() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    auto hint = sessionProperty(bus, QStringLiteral("IdleHint"));
    if (!hint) return std::nullopt;
    auto since = sessionProperty(bus, QStringLiteral("IdleSinceHint"));
    return idleSecondsFrom(hint->toBool(), since ? since->toULongLong() : 0, std::chrono::system_clock::now());
}

}  // namespace vantry
