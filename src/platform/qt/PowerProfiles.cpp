#include "platform/qt/PowerProfiles.h"

#include "platform/qt/BusNameFollow.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QVariantMap>

namespace vantry::PowerProfiles {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

Failure failureOf(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    auto endsWith = [&name](const char* tail) { return name.endsWith(QLatin1String(tail)); };
    if (endsWith(".ServiceUnknown") || endsWith(".NameHasNoOwner") || endsWith(".Disconnected") ||
        endsWith(".UnknownObject") || endsWith(".UnknownInterface"))
        return {Failure::Kind::notRunning, name};
    if (endsWith(".NoReply") || endsWith(".Timeout") || endsWith(".TimedOut")) return {Failure::Kind::noAnswer, name};
    if (endsWith(".AccessDenied") || endsWith(".AuthFailed") || endsWith(".InteractiveAuthorizationRequired") ||
        name.contains(QLatin1String("NotAuthorized")))
        return {Failure::Kind::refused, name};
    return {Failure::Kind::unrecognised, name};
}

QVariant unwrapped(QVariant value) {
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

void registerBusTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<QList<QVariantMap>>();
        return true;
    }();
    (void)registered;
}

void followDaemon(const QDBusConnection& bus, QObject* context, std::function<void(bool running)> changed) {
    followBusName(bus, kService, context, std::move(changed));
}

QStringList profileNames(const QVariant& given) {
    registerBusTypes();
    const QVariant value = unwrapped(given);
    QList<QVariantMap> entries;
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() != QDBusArgument::ArrayType) return {};
        entries = qdbus_cast<QList<QVariantMap>>(argument);
    } else if (value.userType() == qMetaTypeId<QList<QVariantMap>>()) {
        entries = value.value<QList<QVariantMap>>();
    } else if (value.userType() == QMetaType::QVariantList) {
        for (const QVariant& entry : value.toList()) entries.push_back(entry.toMap());
    } else {
        return {};
    }
    QStringList names;
    for (const QVariantMap& entry : entries) {
        const QString name = unwrapped(entry.value(QStringLiteral("Profile"))).toString();
        if (!name.isEmpty() && !names.contains(name)) names.push_back(name);
    }
    return names;
}

std::expected<Reading, Failure> read(const QDBusConnection& bus, int timeoutMilliseconds) {
    if (!bus.isConnected()) return std::unexpected(Failure{Failure::Kind::notRunning, QStringLiteral("no system bus")});
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
    call << kInterface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::unexpected(failureOf(reply));
    if (reply.arguments().isEmpty() || reply.arguments().front().userType() != qMetaTypeId<QDBusArgument>())
        return std::unexpected(Failure{Failure::Kind::unrecognised, reply.signature()});
    const auto properties = qdbus_cast<QVariantMap>(reply.arguments().front().value<QDBusArgument>());
    Reading reading;
    reading.active = unwrapped(properties.value(kActiveProfile)).toString();
    reading.offered = profileNames(properties.value(kProfiles));
    if (reading.active.isEmpty() || reading.offered.isEmpty())
        return std::unexpected(Failure{Failure::Kind::unrecognised, reply.signature()});
    return reading;
}

std::expected<void, Failure> setActive(const QDBusConnection& bus, const QString& profile, int timeoutMilliseconds) {
    if (!bus.isConnected()) return std::unexpected(Failure{Failure::Kind::notRunning, QStringLiteral("no system bus")});
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Set"));
    call << kInterface << kActiveProfile << QVariant::fromValue(QDBusVariant(profile));
    // The daemon asks polkit, which may ask the person at the screen.
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::unexpected(failureOf(reply));
    return {};
}

}  // namespace vantry::PowerProfiles
