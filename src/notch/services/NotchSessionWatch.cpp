#include "notch/services/NotchSessionWatch.h"

#include "ui/services/HoldInterruptions.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace vantry {

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace

NotchSessionWatch::NotchSessionWatch(QObject* parent) : QObject(parent) {
    watch(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
}

NotchSessionWatch::NotchSessionWatch(const QDBusConnection& system, const QDBusConnection& session, QObject* parent)
    : QObject(parent) {
    watch(system, session);
}

void NotchSessionWatch::watch(QDBusConnection system, QDBusConnection session) {
    connect(&HoldInterruptions::shared(), &HoldInterruptions::interrupted, this, [this] { emit changed(); });
    if (session.isConnected()) {
        session.connect(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActive(bool)));
    }
    if (!system.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    const QDBusReply<QDBusObjectPath> path = system.call(call, QDBus::Block, 2000);
    if (!path.isValid()) return;
    system.connect(kLogin, path.value().path(), QStringLiteral("org.freedesktop.login1.Session"),
                   QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    system.connect(kLogin, path.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                   QStringLiteral("PropertiesChanged"), this,
                   SLOT(sessionProperties(QString, QVariantMap, QStringList)));
}

void NotchSessionWatch::screenSaverActive(bool active) {
    if (active) emit changed();
}

void NotchSessionWatch::sessionLocked() {
    emit changed();
}

void NotchSessionWatch::sessionProperties(const QString& interface, const QVariantMap& properties, const QStringList&) {
    if (interface != QStringLiteral("org.freedesktop.login1.Session")) return;
    const auto active = properties.find(QStringLiteral("Active"));
    if (active != properties.end() && !active->toBool()) emit changed();
}

}  // namespace vantry
