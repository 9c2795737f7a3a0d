/*
 * Talks to BlueZ over D-Bus to list paired devices, detect an adapter and remove a device, and
 * writes the list out as a JSON report. The three bus operations start from the same snapshot of
 * managed objects, a map from object path to interfaces to properties, fetched anew by each call.
 * A bus call blocks up to the given timeout. The reading keeps a timeout apart from Bluetooth not
 * running, so a slow answer is not mistaken for an empty list.
 */
#include "devices/services/BlueZBluetooth.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");

std::optional<BlueZManagedObjects> managedObjects(const QDBusConnection& bus, int timeoutMilliseconds, bool& timedOut) {
    // The types must be known to Qt D-Bus before qdbus_cast below can unpack the nested maps of
    // the reply.
    registerBlueZTypes();
    timedOut = false;
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Only these two errors count as a timeout. Others, such as an unknown service, leave the
        // flag false, and callers then treat Bluetooth as not running.
        timedOut = reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
                   reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout");
        return std::nullopt;
    }
    // A reply without arguments is an empty set of objects, not a failure; constFirst() must not
    // be called on an empty list.
    if (reply.arguments().isEmpty()) return BlueZManagedObjects{};
    return qdbus_cast<BlueZManagedObjects>(reply.arguments().constFirst());
}

}  // namespace

void registerBlueZTypes() {
    // The static initialiser runs once, even when several threads arrive together, so callers can
    // register as often as they like.
    static const bool registered = [] {
        qDBusRegisterMetaType<BlueZInterfaces>();
        qDBusRegisterMetaType<BlueZManagedObjects>();
        return true;
    }();
    (void)registered;
}

std::vector<BlueZDevice> blueZDevicesFrom(const BlueZManagedObjects& objects) {
    std::vector<BlueZDevice> devices;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const auto device = object->find(kDevice);
        if (device == object->cend()) continue;
        const QVariantMap& properties = *device;
        // BlueZ also keeps objects for devices it has merely discovered; a missing property reads
        // as false and is skipped as well.
        if (!properties.value(QStringLiteral("Paired")).toBool()) continue;
        BlueZDevice entry;
        entry.address = properties.value(QStringLiteral("Address")).toString().toStdString();
        entry.alias = properties.value(QStringLiteral("Alias")).toString().toStdString();
        // Falls back from alias to name to address, so an entry has a name to show whenever BlueZ
        // gave one of the three.
        if (entry.alias.empty()) entry.alias = properties.value(QStringLiteral("Name")).toString().toStdString();
        if (entry.alias.empty()) entry.alias = entry.address;
        entry.icon = properties.value(QStringLiteral("Icon")).toString().toStdString();
        entry.connected = properties.value(QStringLiteral("Connected")).toBool();
        const auto battery = object->find(kBattery);
        // The battery is a separate interface on the same object. Without it, or with a value
        // outside 0 to 100, the level stays unset, which keeps "unknown" distinct from 0 percent.
        if (battery != object->cend() && battery->contains(QStringLiteral("Percentage"))) {
            bool ok = false;
            const int level = battery->value(QStringLiteral("Percentage")).toInt(&ok);
            if (ok && level >= 0 && level <= 100) entry.battery = level;
        }
        devices.push_back(std::move(entry));
    }
    return devices;
}

namespace {
bool hasAdapter(const BlueZManagedObjects& objects) {
    return std::any_of(objects.cbegin(), objects.cend(),
                       [](const BlueZInterfaces& interfaces) { return interfaces.contains(kAdapter); });
}
}  // namespace

std::optional<BlueZReading> readBlueZDevices(const QDBusConnection& bus, int timeoutMilliseconds) {
    bool timedOut = false;
    const auto objects = managedObjects(bus, timeoutMilliseconds, timedOut);
    if (!objects) {
        // Nothing means "no answer in time"; a reading with false means Bluetooth is not running.
        // The caller needs the difference to decide whether its present list still holds.
        if (timedOut) return std::nullopt;
        return BlueZReading{{}, false};
    }
    // The service can run without an adapter, and its device objects are not read in that case.
    if (!hasAdapter(*objects)) return BlueZReading{{}, false};
    return BlueZReading{blueZDevicesFrom(*objects), true};
}

bool blueZAdapterPresent(const QDBusConnection& bus, int timeoutMilliseconds) {
    bool timedOut = false;
    const auto objects = managedObjects(bus, timeoutMilliseconds, timedOut);
    // A timeout counts as no adapter here, unlike in readBlueZDevices, because the result has just
    // two states.
    return objects && hasAdapter(*objects);
}

// Looks the device up by address in a fresh snapshot, since RemoveDevice is a method of the
// adapter and takes the device's object path. Success is an empty expected; otherwise the error is
// a sentence or the bus's own words.
std::expected<void, std::string> removeBlueZDevice(const QDBusConnection& bus, const std::string& address,
                                                   int timeoutMilliseconds) {
    bool timedOut = false;
    const auto objects = managedObjects(bus, timeoutMilliseconds, timedOut);
    if (!objects) return std::unexpected(std::string(timedOut ? "Bluetooth did not answer" : "Bluetooth isn't running"));
    for (auto object = objects->cbegin(); object != objects->cend(); ++object) {
        const auto device = object->find(kDevice);
        if (device == object->cend()) continue;
        // Addresses are compared without regard to letter case, so "aa:bb:cc:dd:ee:01" finds
        // "AA:BB:CC:DD:EE:01".
        if (device->value(QStringLiteral("Address")).toString().compare(QString::fromStdString(address),
                                                                         Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QDBusObjectPath adapter = qvariant_cast<QDBusObjectPath>(device->value(QStringLiteral("Adapter")));
        if (adapter.path().isEmpty()) return std::unexpected(std::string("The device names no adapter"));
        QDBusMessage call = QDBusMessage::createMethodCall(kService, adapter.path(), kAdapter,
                                                           QStringLiteral("RemoveDevice"));
        // The map's key is the object path itself, and it must go out as a path type: the method's
        // signature does not accept a plain string.
        call << QVariant::fromValue(object.key());
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            // An error may come without a message; its name is then used, so the reason is not
            // blank.
            const QString words = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
            return std::unexpected(words.toStdString());
        }
        return {};
    }
    return std::unexpected(std::string("The device is no longer paired"));
}

std::string kindForIcon(const std::string& icon) {
    // BlueZ's Icon property holds a freedesktop device icon name.
    struct Pair {
        const char* deviceIcon;
        const char* kind;
    };
    static constexpr Pair kKinds[]{
        {"input-keyboard", "Keyboard"}, {"input-mouse", "Mouse"},       {"input-tablet", "Digitizer"},
        {"input-gaming", "Gamepad"},    {"audio-headset", "Headset"},   {"audio-headphones", "Headphones"},
        {"audio-card", "Speaker"},      {"phone", "Phone"},             {"computer", "Desktop"},
        {"video-display", "Display"},   {"printer", "Printer"},         {"scanner", "Scanner"},
    };
    // Exact matches come first, then the "camera-" prefix, which covers "camera-photo" and
    // "camera-web" alike. An unknown icon gives an empty string, and the report then leaves the
    // kind out.
    for (const auto& pair : kKinds) {
        if (icon == pair.deviceIcon) return pair.kind;
    }
    if (icon.starts_with("camera-")) return "Camera";
    return {};
}

// Builds one report object with two arrays, connected and not connected. A connected mouse at 80
// percent becomes {"Mouse": {"device_address": …, "device_minorType": "Mouse",
// "device_batteryLevelMain": "80%"}} in the first. Absent values are left out rather than written
// as empty strings.
std::string bluetoothReportText(const std::vector<BlueZDevice>& devices) {
    using nlohmann::json;
    json connected = json::array();
    json other = json::array();
    for (const auto& device : devices) {
        json properties = json::object();
        if (!device.address.empty()) properties["device_address"] = device.address;
        const std::string kind = kindForIcon(device.icon);
        if (!kind.empty()) properties["device_minorType"] = kind;
        if (device.battery) properties["device_batteryLevelMain"] = std::to_string(*device.battery) + "%";
        json entry = json::object();
        // The alias is the key of an object made for this device alone, so two devices with the
        // same alias do not overwrite each other.
        entry[device.alias] = std::move(properties);
        (device.connected ? connected : other).push_back(std::move(entry));
    }
    json report = json::object();
    report["SPBluetoothDataType"] = json::array({json{{"device_connected", connected}, {"device_not_connected", other}}});
    // Aliases come from the devices and may hold invalid UTF-8. With the default handler dump()
    // would throw on it; this one puts the replacement character in its place.
    return report.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vantry
