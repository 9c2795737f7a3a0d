#pragma once

#include <optional>
#include <string>

namespace vantry {

// The battery of one Bluetooth accessory as the background monitors see it.
struct BluetoothAccessory {
    std::string name;
    int percent = 0;                  // 0-100
    std::optional<int> lowWarnLevel;  // the accessory's own warning level
    friend bool operator==(const BluetoothAccessory&, const BluetoothAccessory&) = default;
};

}  // namespace vantry
