#pragma once

#include "devices/DeviceProbes.h"
#include "devices/VolumeEject.h"
#include "platform/CommandRunner.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Where the devices feature reads and acts on the machine. Every call blocks
// and belongs off the main thread.
class DeviceProbing {
public:
    virtual ~DeviceProbing() = default;
    virtual DeviceScan scan() = 0;
    virtual std::vector<VolumeBlocker> volumeBlockers(const std::string& path) = 0;
    // Whether devices can be unpaired from here (BlueZ answers with an adapter).
    virtual bool bluetoothControlAvailable() = 0;
    virtual std::expected<void, std::string> unpair(const std::string& address) = 0;
    // Unmounts and powers off the volume's drive, telling each step as it
    // begins; the system's reason when it refuses.
    virtual std::optional<std::string> eject(const std::string& mountPath, const EjectStepStarted& stepStarted) = 0;
    // The mounted volumes as the system lists them now; nothing when unreadable.
    virtual std::optional<std::vector<VolumeDescription>> listVolumes() = 0;
    // Opens the desktop's Bluetooth settings; false when none could be started.
    virtual bool openBluetoothSettings() = 0;
};

// The machine: BlueZ on the system bus for the paired devices (5 s), the
// accessory batteries of /sys/class/power_supply, HID++ over raw HID nodes
// for connected devices still without a level, the mounted volumes with
// their capacity (each read with a 2 s limit), a /proc scan for blockers,
// and UDisks2 for ejecting.
class SystemDeviceProbes final : public DeviceProbing {
public:
    double bluetoothTimeout = 5.0;
    // Where an eject runs udisksctl and reads the mount table: the system's
    // runner, the search path and / when unset.
    std::shared_ptr<CommandRunner> commands;
    std::function<std::string(std::string_view)> locate;
    std::string mountTableRoot;

    DeviceScan scan() override;
    std::vector<VolumeBlocker> volumeBlockers(const std::string& path) override;
    bool bluetoothControlAvailable() override;
    std::expected<void, std::string> unpair(const std::string& address) override;
    std::optional<std::string> eject(const std::string& mountPath, const EjectStepStarted& stepStarted) override;
    std::optional<std::vector<VolumeDescription>> listVolumes() override;
    bool openBluetoothSettings() override;

    // The HID++ fill-in over the candidates the kernel lists: a level per
    // wanted address, and whether a device refused for lack of access.
    struct DeviceLevels {
        std::map<std::string, int> levels;
        bool accessWouldHelp = false;
    };
    static DeviceLevels hidPlusPlusBatteries(const std::vector<std::string>& wanted, std::string_view root = {});
};

// The desktop's Bluetooth panel: GNOME's, KDE's, then blueman's.
std::optional<std::pair<std::string, std::vector<std::string>>> bluetoothSettingsCommand(
    const std::function<std::string(std::string_view)>& locate);

}  // namespace vantry
