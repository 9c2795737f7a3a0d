#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One paired device as BlueZ describes it on the system bus.
struct BlueZDevice {
    std::string address;
    std::string alias;
    std::string icon;  // the freedesktop icon name BlueZ gives ("input-mouse")
    bool connected = false;
    std::optional<int> battery;  // Battery1.Percentage
    friend bool operator==(const BlueZDevice&, const BlueZDevice&) = default;
};

using BlueZInterfaces = QMap<QString, QVariantMap>;
using BlueZManagedObjects = QMap<QDBusObjectPath, BlueZInterfaces>;
void registerBlueZTypes();

// What BlueZ answered: the paired devices it lists (GetManagedObjects of
// org.bluez), or that Bluetooth is not running here (no BlueZ on the bus,
// or no adapter), which is never an empty list.
struct BlueZReading {
    std::vector<BlueZDevice> devices;
    bool running = true;
};
// Nothing when the bus did not answer in time.
std::optional<BlueZReading> readBlueZDevices(const QDBusConnection& bus, int timeoutMilliseconds);
std::vector<BlueZDevice> blueZDevicesFrom(const BlueZManagedObjects& objects);

// Whether BlueZ answers with at least one adapter.
bool blueZAdapterPresent(const QDBusConnection& bus, int timeoutMilliseconds);

// Unpairs a device through its adapter (Adapter1.RemoveDevice); the error is
// the bus's own words.
std::expected<void, std::string> removeBlueZDevice(const QDBusConnection& bus, const std::string& address,
                                                   int timeoutMilliseconds);

// The devices written as the Bluetooth report the device probes read: the
// kind from the icon name, the level as "NN%".
std::string bluetoothReportText(const std::vector<BlueZDevice>& devices);
std::string kindForIcon(const std::string& icon);

}  // namespace vantry
