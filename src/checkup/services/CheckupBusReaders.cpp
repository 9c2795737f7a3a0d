#include "checkup/services/CheckupBusReaders.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariantMap>

namespace vantry::CheckupBusReaders {

namespace {

constexpr int kCallMilliseconds = 20'000;

bool onBus(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface()) return false;
    auto registered = bus.interface()->isServiceRegistered(service);
    return registered.isValid() && registered.value();
}

ProbeError callFailure(const QString& what, const QDBusMessage& reply) {
    return ProbeError::toolFailed(what.toStdString(), -1,
                                  (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
}

}  // namespace

double InhibitorSightings::heldSince(const std::string& key, Date now) {
    std::lock_guard lock(mutex_);
    auto [found, inserted] = first_.try_emplace(key, now);
    return std::max(std::chrono::duration<double>(now - found->second).count(), 0.0);
}

InhibitorSightings& sharedSightings() {
    static InhibitorSightings sightings;
    return sightings;
}

std::expected<std::vector<SleepAssertions::Holder>, ProbeError> inhibitors(const QDBusConnection& systemBus, Date now,
                                                                           InhibitorSightings& sightings) {
    const QString service = QStringLiteral("org.freedesktop.login1");
    if (!onBus(systemBus, service)) return std::unexpected(ProbeError::toolMissing("the login manager (logind)"));
    auto message = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/login1"),
                                                  QStringLiteral("org.freedesktop.login1.Manager"),
                                                  QStringLiteral("ListInhibitors"));
    QDBusMessage reply = systemBus.call(message, QDBus::Block, kCallMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::unexpected(callFailure("logind ListInhibitors", reply));
    if (reply.arguments().size() != 1 || !reply.arguments().front().canConvert<QDBusArgument>())
        return std::unexpected(ProbeError::unrecognisedOutput("logind ListInhibitors", reply.signature().toStdString()));
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    if (list.currentSignature() != QStringLiteral("a(ssssuu)"))
        return std::unexpected(ProbeError::unrecognisedOutput("logind ListInhibitors", list.currentSignature().toStdString()));
    std::vector<SleepAssertions::Holder> holders;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        if (mode != QStringLiteral("block")) continue;
        const auto kinds = what.split(QLatin1Char(':'));
        std::string kind;
        if (kinds.contains(QStringLiteral("sleep"))) {
            kind = "PreventSystemSleep";
        } else if (kinds.contains(QStringLiteral("idle"))) {
            kind = "PreventUserIdleSystemSleep";
        } else {
            continue;
        }
        SleepAssertions::Holder holder;
        holder.pid = static_cast<std::int32_t>(pid);
        holder.process = who.toStdString();
        holder.kind = kind;
        holder.held = sightings.heldSince(std::to_string(pid) + "|" + holder.process + "|" + what.toStdString(), now);
        holders.push_back(std::move(holder));
    }
    list.endArray();
    return holders;
}

std::expected<std::vector<std::string>, ProbeError> failedUnits(const QDBusConnection& bus) {
    const QString service = QStringLiteral("org.freedesktop.systemd1");
    if (!onBus(bus, service)) return std::unexpected(ProbeError::toolMissing("the service manager (systemd)"));
    auto message = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/systemd1"),
                                                  QStringLiteral("org.freedesktop.systemd1.Manager"),
                                                  QStringLiteral("ListUnitsFiltered"));
    message << QStringList{QStringLiteral("failed")};
    QDBusMessage reply = bus.call(message, QDBus::Block, kCallMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::unexpected(callFailure("systemd ListUnitsFiltered", reply));
    if (reply.arguments().size() != 1 || !reply.arguments().front().canConvert<QDBusArgument>())
        return std::unexpected(ProbeError::unrecognisedOutput("systemd ListUnitsFiltered", reply.signature().toStdString()));
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    if (list.currentSignature() != QStringLiteral("a(ssssssouso)"))
        return std::unexpected(
            ProbeError::unrecognisedOutput("systemd ListUnitsFiltered", list.currentSignature().toStdString()));
    std::vector<std::string> names;
    list.beginArray();
    while (!list.atEnd()) {
        QString name, description, load, active, sub, following, jobType;
        QDBusObjectPath path, jobPath;
        uint jobId = 0;
        list.beginStructure();
        list >> name >> description >> load >> active >> sub >> following >> path >> jobId >> jobType >> jobPath;
        list.endStructure();
        names.push_back(name.toStdString());
    }
    list.endArray();
    return names;
}

std::expected<std::int64_t, ProbeError> firmwareUpgrades(const QDBusConnection& systemBus) {
    const QString service = QStringLiteral("org.freedesktop.fwupd");
    if (!onBus(systemBus, service)) return 0;
    auto call = [&](const QString& method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(service, QStringLiteral("/"), service, method);
        message.setArguments(arguments);
        return systemBus.call(message, QDBus::Block, kCallMilliseconds);
    };
    auto maps = [](const QDBusMessage& reply) -> std::optional<QList<QVariantMap>> {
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
    };
    QDBusMessage devicesReply = call(QStringLiteral("GetDevices"), {});
    if (devicesReply.type() != QDBusMessage::ReplyMessage) return std::unexpected(callFailure("fwupd GetDevices", devicesReply));
    auto devices = maps(devicesReply);
    if (!devices) return std::unexpected(ProbeError::unrecognisedOutput("fwupd GetDevices", devicesReply.signature().toStdString()));
    constexpr qulonglong kUpdatable = 1ull << 1;
    std::int64_t upgradable = 0;
    for (const auto& device : *devices) {
        const QString id = device.value(QStringLiteral("DeviceId")).toString();
        if (id.isEmpty() || !(device.value(QStringLiteral("Flags")).toULongLong() & kUpdatable)) continue;
        QDBusMessage reply = call(QStringLiteral("GetUpgrades"), {id});
        if (reply.type() != QDBusMessage::ReplyMessage) continue;  // "nothing to do" and the like
        auto upgrades = maps(reply);
        if (upgrades && !upgrades->isEmpty()) ++upgradable;
    }
    return upgradable;
}

}  // namespace vantry::CheckupBusReaders
