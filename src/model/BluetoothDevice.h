#pragma once

#include <optional>
#include <string>

namespace vantry {

// A Bluetooth peripheral as the devices page lists it.
struct BluetoothDevice {
    std::string id;
    std::string name;
    std::string address;
    bool connected = false;
    std::string kind;
    std::optional<int> battery;  // percent
    bool duplicate = false;
    bool charging = false;
    std::optional<int> lowWarnLevel;

    friend bool operator==(const BluetoothDevice&, const BluetoothDevice&) = default;
};

}  // namespace vantry
