#include "overview/services/DoNotDisturbReader.h"

#include "base/Text.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace vantry::DoNotDisturbReader {

namespace {

constexpr int kReadMilliseconds = 1000;

bool registeredOnBus(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface()) return false;
    auto registered = bus.interface()->isServiceRegistered(service);
    return registered.isValid() && registered.value();
}

// Values may come wrapped in one variant more than the signature says.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<bool> boolReply(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    QVariant value = unwrapped(reply.arguments().front());
    if (value.userType() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

}  // namespace

std::optional<bool> portalShowBanners(const QDBusConnection& bus) {
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    if (!registeredOnBus(bus, service)) return std::nullopt;
    for (const char* method : {"ReadOne", "Read"}) {
        auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                   QStringLiteral("org.freedesktop.portal.Settings"),
                                                   QString::fromLatin1(method));
        call << QStringLiteral("org.gnome.desktop.notifications") << QStringLiteral("show-banners");
        if (auto value = boolReply(bus.call(call, QDBus::Block, kReadMilliseconds))) return value;
    }
    return std::nullopt;
}

std::optional<bool> gsettingsShowBanners(CommandRunner& runner) {
    auto result = runner(kGsettings, {"get", "org.gnome.desktop.notifications", "show-banners"}, 5);
    if (!result.succeeded()) return std::nullopt;
    const std::string value = trimmed(result.out);
    if (value == "true") return true;
    if (value == "false") return false;
    notchLog().info("Do Not Disturb is unknown — gsettings answered something other than true or false");
    return std::nullopt;
}

std::optional<bool> notificationsInhibited(const QDBusConnection& bus) {
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    if (!registeredOnBus(bus, service)) return std::nullopt;
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                               QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("Get"));
    call << service << QStringLiteral("Inhibited");
    return boolReply(bus.call(call, QDBus::Block, kReadMilliseconds));
}

std::optional<bool> read(const QDBusConnection& sessionBus, CommandRunner& runner) {
    auto banners = portalShowBanners(sessionBus);
    if (!banners) banners = gsettingsShowBanners(runner);
    auto inhibited = notificationsInhibited(sessionBus);
    if ((banners && !*banners) || (inhibited && *inhibited)) return true;
    if (banners || inhibited) return false;
    notchLog().debug("Do Not Disturb is unknown — neither the desktop's settings nor the notification server answered");
    return std::nullopt;
}

}  // namespace vantry::DoNotDisturbReader
