#include "checkup/services/CheckupBusReaders.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/OwnFolders.h"
#include "platform/ProcessTable.h"
#include "platform/SystemdUnitFiles.h"

#include "platform/qt/FirmwareUpdates.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariantMap>

#include <nlohmann/json.hpp>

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

std::optional<InhibitorSightings::ProcessStart> InhibitorSightings::systemStartOf(std::int32_t pid) {
    auto record = ProcessTable::system().readProcess(pid);
    if (!record || record->startTime == 0 || !record->startedAt) return std::nullopt;
    return ProcessStart{record->startTime, *record->startedAt};
}

InhibitorSightings::InhibitorSightings(std::string file, StartOf startOf)
    : file_(std::move(file)), startOf_(std::move(startOf)) {}

void InhibitorSightings::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    if (file_.empty()) return;
    auto text = readWholeFile(file_);
    if (!text) return;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) return;
    for (const auto& entry : json) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("first") ||
            !entry["first"].is_number_integer())
            continue;
        Sighting sighting;
        sighting.first = Date(std::chrono::seconds(entry["first"].get<std::int64_t>()));
        sighting.atLeast = entry.value("atLeast", false);
        sightings_.emplace(entry["key"].get<std::string>(), sighting);
    }
}

InhibitorSightings::Held InhibitorSightings::held(std::int32_t pid, const std::string& what, Date now) {
    const auto start = startOf_ ? startOf_(pid) : std::nullopt;
    std::lock_guard lock(mutex_);
    loadLocked();
    const std::string key = std::to_string(pid) + "|" + (start ? std::to_string(start->ticks) : std::string("?")) +
                            "|" + what;
    auto found = sightings_.find(key);
    if (found == sightings_.end()) {
        // Seen at the first look of a run, it was held before that look.
        found = sightings_.emplace(key, Sighting{std::chrono::time_point_cast<std::chrono::seconds>(now),
                                                 !anyReading_, false})
                    .first;
        changed_ = true;
    }
    found->second.seen = true;
    double seconds = std::chrono::duration<double>(now - found->second.first).count();
    // Never longer than its process has run.
    if (start) seconds = std::min(seconds, std::chrono::duration<double>(now - start->at).count());
    return {std::max(seconds, 0.0), found->second.atLeast};
}

void InhibitorSightings::endReading() {
    std::lock_guard lock(mutex_);
    loadLocked();
    anyReading_ = true;
    for (auto it = sightings_.begin(); it != sightings_.end();) {
        if (!it->second.seen) {
            it = sightings_.erase(it);
            changed_ = true;
        } else {
            it->second.seen = false;
            ++it;
        }
    }
    if (!changed_ || file_.empty()) return;
    changed_ = false;
    nlohmann::json json = nlohmann::json::array();
    for (const auto& [key, sighting] : sightings_) {
        json.push_back({{"key", key},
                        {"first", std::chrono::duration_cast<std::chrono::seconds>(sighting.first.time_since_epoch()).count()},
                        {"atLeast", sighting.atLeast}});
    }
    if (auto written = writeFileAtomically(file_, json.dump(1)); !written) {
        static const Log log("checkup");
        log.error("the awake holders' sightings could not be kept: {}", written.error().message());
    }
}

InhibitorSightings& sharedSightings() {
    static InhibitorSightings sightings(applicationSupportFolder() + "/awake-sightings.json");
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
        const auto held = sightings.held(holder.pid, holder.process + "|" + what.toStdString(), now);
        holder.held = held.seconds;
        holder.heldAtLeast = held.atLeast;
        holders.push_back(std::move(holder));
    }
    list.endArray();
    sightings.endReading();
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
