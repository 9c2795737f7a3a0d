/*
 * Keeps a flag that follows the power profile daemon through two sources: one asynchronous
 * question at construction and the change signal after it. Both end in takeProfile, which reports
 * only real flips. taken_ lets a signalled change win over a late first answer.
 */
#include "platform/qt/LowPowerMode.h"

#include "platform/qt/PowerProfiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vantry {

LowPowerMode& LowPowerMode::shared() {
    // Never deleted, so no destructor runs for it at exit.
    static auto* reader = new LowPowerMode(true);
    return *reader;
}

LowPowerMode::LowPowerMode(bool followsDaemon, QObject* parent) : QObject(parent) {
    if (!followsDaemon) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    // Subscribes before asking, so a change made while the question is under way is not missed.
    bus.connect(PowerProfiles::kService, PowerProfiles::kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"),
                this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(
        PowerProfiles::kService, PowerProfiles::kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << PowerProfiles::kInterface << PowerProfiles::kActiveProfile;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, kTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *finished;
        // No daemon: the mode stays off. A change seen meanwhile is newer.
        if (reply.isError() || taken_) return;
        takeProfile(reply.value().variant().toString());
    });
}

void LowPowerMode::takeProfile(const QString& profile) {
    // Set even when the mode does not flip: if "balanced" is signalled first, a late "power-saver"
    // answer must still be ignored.
    taken_ = true;
    const bool enabled = profile == QStringLiteral("power-saver");
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit changed(enabled_);
}

void LowPowerMode::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList&) {
    // The signal carries the changes of any interface at this path, so others are filtered out.
    if (interfaceName != PowerProfiles::kInterface) return;
    const auto found = changed.find(PowerProfiles::kActiveProfile);
    if (found != changed.end()) takeProfile(found->toString());
}

}  // namespace vantry
