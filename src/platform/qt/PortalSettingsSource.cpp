#include "platform/qt/PortalSettingsSource.h"

#include "platform/Log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace vantry {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const Log& appearanceLog() {
    static const Log log("appearance");
    return log;
}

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
    // Qt finds a slot's argument types by their names, and a type's name is
    // known only once the type is registered: without this the subscription
    // is refused and no change ever arrives.
    qRegisterMetaType<QDBusVariant>();
    if (!isAvailable()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    listening_ = bus.connect(kPortalService, kPortalPath, kInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
                             this, SLOT(onSettingChanged(QString,QString,QDBusVariant)));
    if (!listening_) {
        // Said once per reader (one per run): the launch-time values stay.
        appearanceLog().notice("the settings portal's changes cannot be followed: {}",
                               bus.lastError().message().toStdString());
    }
    watcher_ = new QDBusServiceWatcher(kPortalService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (!asked_.isEmpty()) requestAll(asked_);
    });
}

bool PortalSettingsSource::isAvailable() const {
    return QDBusConnection::sessionBus().isConnected();
}

void PortalSettingsSource::requestAll(const QStringList& namespaces) {
    asked_ = namespaces;
    if (!isAvailable()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, QStringLiteral("ReadAll"));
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
