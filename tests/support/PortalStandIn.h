#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vantry::test {

// What the settings portal of a desktop answers (namespace -> key -> value).
using PortalValues = QMap<QString, QVariantMap>;

// The settings portal of a desktop, served on a session bus under the
// portal's name from a connection of its own, so everything it says goes
// through the bus daemon and its match rules.
class PortalStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    PortalValues values;
    int reads = 0;

public slots:
    PortalValues ReadAll(const QStringList& namespaces) {
        ++reads;
        PortalValues answer;
        for (const QString& space : namespaces)
            if (values.contains(space)) answer[space] = values[space];
        return answer;
    }
};

// The connection the stand-in is served from: the process's session bus,
// or the bus at an address (a bus the caller started).
class PortalBus {
public:
    explicit PortalBus(const QString& address = {}) {
        qDBusRegisterMetaType<PortalValues>();
        connection_ = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, kName)
                                        : QDBusConnection::connectToBus(address, kName);
    }
    ~PortalBus() {
        connection_.unregisterObject(kPath);
        connection_.unregisterService(kService);
        QDBusConnection::disconnectFromBus(kName);
    }
    PortalBus(const PortalBus&) = delete;
    PortalBus& operator=(const PortalBus&) = delete;

    bool connected() const { return connection_.isConnected(); }

    bool publish(PortalStandIn* portal) {
        return connection_.registerObject(kPath, portal, QDBusConnection::ExportAllSlots) && connection_.registerService(kService);
    }

    // The portal goes and comes back under its name (a desktop restarting it).
    bool restart() { return connection_.unregisterService(kService) && connection_.registerService(kService); }

    void change(const QString& space, const QString& key, const QVariant& value) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, "org.freedesktop.portal.Settings", "SettingChanged");
        signal << space << key << QVariant::fromValue(QDBusVariant(value));
        connection_.send(signal);
    }

private:
    static constexpr const char* kName = "portal-stand-in";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    QDBusConnection connection_{QString()};
};

}  // namespace vantry::test
