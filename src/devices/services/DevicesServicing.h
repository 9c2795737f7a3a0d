#pragma once

#include "devices/DeviceProbes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The devices area's one actor: keeps the devices state current, forgets
// Bluetooth devices and ejects drives. Every call returns at once; slow work
// runs off the main thread. Main thread only.
class DevicesServicing {
public:
    virtual ~DevicesServicing() = default;

    // Arms the change sources and scans once.
    virtual void start() = 0;
    virtual void stop() = 0;
    // A scan asked for during a scan runs once after it.
    virtual void scan() = 0;
    virtual void forgetDevice(const BluetoothDevice& device) = 0;
    virtual void forgetDevices(const std::vector<BluetoothDevice>& devices) = 0;
    // The completion, when given, gets nothing on success or the failure's
    // sentence, and no toast is shown.
    virtual void ejectVolume(const MountedVolume& volume,
                             std::function<void(std::optional<std::string>)> completion = {}) = 0;
    virtual void ejectAllExternal(std::function<void(const EjectSweep&)> completion = {}) = 0;
};

}  // namespace vantry
