/*
 * Asks fwupd over the system bus for its devices, then asks once for each updatable device and
 * keeps the first release of each answer. onBus comes first, so an absent daemon gives an empty
 * list and not a failure. maps turns the untyped replies into property maps. Only a failed or
 * misshapen device list becomes a Failure; trouble with one device drops just that device. The
 * calls run one after another, so their time limits can add up.
 */
#include "platform/qt/FirmwareUpdates.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <optional>

namespace vantry::FirmwareUpdates {

namespace {

constexpr int kCallMilliseconds = 20'000;
constexpr qulonglong kUpdatable = 1ull << 1;

// Asks the bus whether the name is registered instead of calling the service, since a method call
// could start it. A failed query counts as not registered.
bool onBus(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface()) return false;
    auto registered = bus.interface()->isServiceRegistered(service);
    return registered.isValid() && registered.value();
}

// Qt hands over an array of maps as a raw QDBusArgument, so the signature is checked before
// anything is streamed out. An empty array gives an empty list; nullopt means another shape.
std::optional<QList<QVariantMap>> maps(const QDBusMessage& reply) {
    if (reply.arguments().size() != 1 || !reply.arguments().front().canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    if (list.currentSignature() != QStringLiteral("aa{sv}")) return std::nullopt;
    QList<QVariantMap> found;
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap map;
        list >> map;
        found.push_back(map);
    }
    list.endArray();
    return found;
}

}  // namespace

std::expected<std::vector<FirmwareUpgrade>, Failure> upgrades(const QDBusConnection& systemBus) {
    const QString service = QStringLiteral("org.freedesktop.fwupd");
    if (!onBus(systemBus, service)) return std::vector<FirmwareUpgrade>{};
    auto call = [&](const QString& method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(service, QStringLiteral("/"), service, method);
        message.setArguments(arguments);
        return systemBus.call(message, QDBus::Block, kCallMilliseconds);
    };
    QDBusMessage devicesReply = call(QStringLiteral("GetDevices"), {});
    if (devicesReply.type() != QDBusMessage::ReplyMessage)
        return std::unexpected(Failure{"fwupd GetDevices",
                                       (devicesReply.errorName() + QStringLiteral(": ") + devicesReply.errorMessage())
                                           .toStdString()});
    auto devices = maps(devicesReply);
    if (!devices) return std::unexpected(Failure{"fwupd GetDevices", devicesReply.signature().toStdString(), true});
    std::vector<FirmwareUpgrade> found;
    for (const auto& device : *devices) {
        const QString id = device.value(QStringLiteral("DeviceId")).toString();
        // Flags is a bit field: 3 (binary 11) passes, 5 (binary 101) does not. A missing entry
        // reads as 0 and skips the device.
        if (id.isEmpty() || !(device.value(QStringLiteral("Flags")).toULongLong() & kUpdatable)) continue;
        QDBusMessage reply = call(QStringLiteral("GetUpgrades"), {id});
        if (reply.type() != QDBusMessage::ReplyMessage) continue;  // "nothing to do" and the like
        auto releases = maps(reply);
        if (!releases || releases->isEmpty()) continue;
        const QVariantMap& newest = releases->front();
        FirmwareUpgrade upgrade;
        upgrade.deviceId = id.toStdString();
        const QString name = device.value(QStringLiteral("Name")).toString().trimmed();
        upgrade.deviceName = name.isEmpty() ? upgrade.deviceId : name.toStdString();
        upgrade.version = newest.value(QStringLiteral("Version")).toString().trimmed().toStdString();
        bool ok = false;
        const qulonglong size = newest.value(QStringLiteral("Size")).toULongLong(&ok);
        // A missing, zero or too large size leaves sizeBytes at its default, so the cast cannot
        // overflow.
        if (ok && size > 0 && size <= static_cast<qulonglong>(INT64_MAX))
            upgrade.sizeBytes = static_cast<std::int64_t>(size);
        found.push_back(std::move(upgrade));
    }
    return found;
}

}  // namespace vantry::FirmwareUpdates
