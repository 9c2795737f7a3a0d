#pragma once

#include "model/BluetoothDevice.h"

#include <string>
#include <vector>

namespace vantry::test {

// The devices' names, in order.
inline std::vector<std::string> deviceNames(const std::vector<BluetoothDevice>& devices) {
    std::vector<std::string> out;
    for (const auto& device : devices) out.push_back(device.name);
    return out;
}

}  // namespace vantry::test
