#pragma once

#include "platform/qt/GlobalShortcutBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

namespace vantry {

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    QVariantMap options;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);
using PortalShortcutList = QList<PortalShortcut>;

// org.freedesktop.portal.GlobalShortcuts: each bind closes the earlier
// session, creates a new one and binds every shortcut in it with its
// description and, when recorded, its keys as the preferred trigger; the
// shortcuts the portal's answer lists are active, the others refused.
// `Activated` of the session is a press. Main thread only.
class PortalGlobalShortcuts final : public GlobalShortcutBackend {
    Q_OBJECT
public:
    explicit PortalGlobalShortcuts(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    void bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) override;

    // Whether the bus offers the portal's global shortcuts; the answer comes
    // on the main thread.
    static void offered(const QDBusConnection& bus, std::function<void(bool)> answer);

    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

private slots:
    void activatedSignal(const QDBusMessage& message);
    void responseSignal(const QDBusMessage& message);

private:
    // Calls a portal method whose answer comes as a Response signal on a
    // request object; `answered` gets the response code and results, or 2
    // and nothing when the call itself failed.
    void callWithRequest(const QString& method, QList<QVariant> arguments, QVariantMap options,
                         std::function<void(uint, QVariantMap)> answered);
    void closeSession();

    QDBusConnection bus_;
    QString session_;
    std::uint64_t tokens_ = 0;
    // Request object path -> what its Response does.
    std::map<QString, std::function<void(uint, QVariantMap)>> pending_;
};

}  // namespace vantry

Q_DECLARE_METATYPE(vantry::PortalShortcut)
