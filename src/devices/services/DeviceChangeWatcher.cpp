#include "devices/services/DeviceChangeWatcher.h"

#include "base/SystemErrorText.h"

#include "platform/Log.h"
#include "platform/MountTableWatch.h"
#include "platform/qt/BusNameFollow.h"
#include "system/DevicesLog.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QSocketNotifier>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vantry {

namespace {

constexpr int kSettleMilliseconds = 500;

}  // namespace

DeviceChangeWatcher::DeviceChangeWatcher(std::optional<QDBusConnection> systemBus, QObject* parent)
    : QObject(parent), systemBus_(systemBus ? *systemBus : QDBusConnection::systemBus()) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] {
        if (!onChange_) return;
        devicesLog().debug("device topology settled; refreshing devices");
        onChange_();
    });
}

DeviceChangeWatcher::~DeviceChangeWatcher() { stop(); }

bool DeviceChangeWatcher::isDeviceArrivalOrRemoval(std::string_view message) {
    bool arrivalOrRemoval = false;
    bool shown = false;
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\0', start);
        if (end == std::string_view::npos) end = message.size();
        const std::string_view field = message.substr(start, end - start);
        start = end + 1;
        if (field == "ACTION=add" || field == "ACTION=remove") arrivalOrRemoval = true;
        if (field == "SUBSYSTEM=hid" || field == "SUBSYSTEM=hidraw" || field == "SUBSYSTEM=power_supply") shown = true;
    }
    return arrivalOrRemoval && shown;
}

void DeviceChangeWatcher::start(std::function<void()> onChange) {
    stop();
    onChange_ = std::move(onChange);
    // Bluetooth started or stopped after launch: its devices are read again.
    if (!followingBlueZ_) {
        followingBlueZ_ = true;
        followBusName(systemBus_, QStringLiteral("org.bluez"), this, [this](bool) { noteDeviceEvent(); });
        const QString bluez = QStringLiteral("org.bluez");
        const QString objects = QStringLiteral("org.freedesktop.DBus.ObjectManager");
        for (const QString& name : {QStringLiteral("InterfacesAdded"), QStringLiteral("InterfacesRemoved")})
            systemBus_.connect(bluez, QStringLiteral("/"), objects, name, this, SLOT(blueZSignal(QDBusMessage)));
        // Every device's path: an empty path matches them all.
        systemBus_.connect(bluez, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this, SLOT(blueZSignal(QDBusMessage)));
    }

    uevents_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1;  // the kernel's own announcements
    if (uevents_ < 0 || ::bind(uevents_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        devicesLog().error("the kernel's device announcements could not be read ({}); device changes rely on polling only",
                           pub(systemErrorText(errno)));
        if (uevents_ >= 0) ::close(uevents_);
        uevents_ = -1;
    } else {
        ueventNotifier_ = new QSocketNotifier(uevents_, QSocketNotifier::Read, this);
        connect(ueventNotifier_, &QSocketNotifier::activated, this, &DeviceChangeWatcher::readUevents);
    }

    mounts_ = std::make_unique<MountTableWatch>();
    if (mounts_->descriptor() >= 0) {
        mountNotifier_ = new QSocketNotifier(mounts_->descriptor(), QSocketNotifier::Exception, this);
        connect(mountNotifier_, &QSocketNotifier::activated, this, [this] {
            mounts_->consume();
            if (onChange_) onChange_();
        });
    }
}

void DeviceChangeWatcher::stop() {
    settle_.stop();
    onChange_ = nullptr;
    delete ueventNotifier_;
    ueventNotifier_ = nullptr;
    if (uevents_ >= 0) ::close(uevents_);
    uevents_ = -1;
    delete mountNotifier_;
    mountNotifier_ = nullptr;
    mounts_.reset();
}

bool DeviceChangeWatcher::isShownBlueZChange(const QString& interface, const QStringList& properties) {
    static const QStringList device{QStringLiteral("Connected"), QStringLiteral("Paired"), QStringLiteral("Name"),
                                    QStringLiteral("Alias"), QStringLiteral("Icon")};
    if (interface == QStringLiteral("org.bluez.Battery1")) return properties.contains(QStringLiteral("Percentage"));
    if (interface != QStringLiteral("org.bluez.Device1")) return false;
    return std::ranges::any_of(properties, [](const QString& property) { return device.contains(property); });
}

void DeviceChangeWatcher::blueZSignal(const QDBusMessage& message) {
    if (message.member() != QStringLiteral("PropertiesChanged")) return noteDeviceEvent();
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) return;
    QStringList properties = qdbus_cast<QVariantMap>(arguments.value(1)).keys();
    if (arguments.size() > 2) properties += qdbus_cast<QStringList>(arguments.value(2));
    if (isShownBlueZChange(arguments.value(0).toString(), properties)) noteDeviceEvent();
}

void DeviceChangeWatcher::noteDeviceEvent() {
    if (onChange_) settle_.start();
}

void DeviceChangeWatcher::readUevents() {
    std::array<char, 8192> buffer{};
    bool relevant = false;
    for (;;) {
        const auto got = ::recv(uevents_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got <= 0) break;
        if (isDeviceArrivalOrRemoval(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) relevant = true;
    }
    if (relevant) noteDeviceEvent();
}

}  // namespace vantry
