#include "checkup/services/CheckupBusReaders.h"

#include "platform/SystemdUnitFiles.h"

#include "platform/qt/FirmwareUpdates.h"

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

std::optional<bool> unitFileStarts(const QDBusConnection& bus, const std::string& unit) {
    const QString service = QStringLiteral("org.freedesktop.systemd1");
    if (!onBus(bus, service)) return std::nullopt;
    auto message = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/systemd1"),
                                                  QStringLiteral("org.freedesktop.systemd1.Manager"),
                                                  QStringLiteral("GetUnitFileState"));
    message << QString::fromStdString(unit);
    QDBusMessage reply = bus.call(message, QDBus::Block, kCallMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    const QString state = reply.arguments().front().toString();
    if (state.isEmpty()) return std::nullopt;
    return SystemdUnitFiles::startsInState(state.toStdString());
}

std::expected<std::int64_t, ProbeError> firmwareUpgrades(const QDBusConnection& systemBus) {
    auto upgrades = FirmwareUpdates::upgrades(systemBus);
    if (!upgrades) {
        if (upgrades.error().unrecognisedReply)
            return std::unexpected(ProbeError::unrecognisedOutput(upgrades.error().call, upgrades.error().detail));
        return std::unexpected(ProbeError::toolFailed(upgrades.error().call, -1, upgrades.error().detail));
    }
    return static_cast<std::int64_t>(upgrades->size());
}

}  // namespace vantry::CheckupBusReaders
