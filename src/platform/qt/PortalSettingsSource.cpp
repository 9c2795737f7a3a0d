#include "platform/qt/PortalSettingsSource.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vantry {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Values may come wrapped in one variant more than the signature says.
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

PortalSettingsSource::PortalSettingsSource(QObject* parent) : DesktopSettingsSource(parent) {
    qDBusRegisterMetaType<Values>();
    if (!isAvailable()) return;
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

bool PortalSettingsSource::isAvailable() const {
    return QDBusConnection::sessionBus().isConnected();
}

void PortalSettingsSource::requestAll(const QStringList& namespaces) {
    if (!isAvailable()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadAll"));
    call << namespaces;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<Values> reply = *finished;
        if (reply.isError()) return;  // no portal, or too slow: the defaults stay
        Values values = reply.value();
        for (auto& keys : values) {
            for (auto& value : keys) value = unwrapped(value);
        }
        emit valuesRead(values);
    });
}

void PortalSettingsSource::onSettingChanged(const QString& settingNamespace, const QString& key,
                                            const QDBusVariant& value) {
    emit valueChanged(settingNamespace, key, unwrapped(value.variant()));
}

}  // namespace vantry
