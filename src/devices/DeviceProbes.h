#pragma once

#include "devices/BluetoothDeviceClass.h"
#include "model/BluetoothDevice.h"
#include "model/MountedVolume.h"
#include "model/ToastMessage.h"
#include "platform/MountedVolumes.h"
#include "system/AccessoryPowerSources.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Whose battery a level is: the machine's own, or a peripheral's of a class.
struct PowerSource {
    bool thisMachine = true;
    BluetoothDeviceClass peripheral = BluetoothDeviceClass::unknown;

    static PowerSource machine() { return {}; }
    static PowerSource ofPeripheral(BluetoothDeviceClass deviceClass) { return {false, deviceClass}; }
    std::string_view symbol() const;

    friend bool operator==(const PowerSource& a, const PowerSource& b) {
        return a.thisMachine == b.thisMachine && (a.thisMachine || a.peripheral == b.peripheral);
    }
};

// One device scan: the Bluetooth peripherals (nothing when their report ran
// out of time, so the caller keeps the list it has) and the mounted volumes.
struct DeviceScan {
    std::optional<std::vector<BluetoothDevice>> bluetooth;
    // False when Bluetooth is not running on this computer (then no list).
    bool bluetoothRunning = true;
    std::vector<MountedVolume> volumes;
    bool batteryAccessWouldHelp = false;
};

// The two keys that match records from different sources: the name
// lower-cased without any white space, and the address's hex digits only.
std::string normalizedDeviceName(std::string_view name);
std::string normalizedDeviceAddress(std::string_view address);

// Reading the Bluetooth report: the paired devices, connected first, each
// group by name; an empty list for text that is not the report.
std::vector<BluetoothDevice> parseBluetoothReport(std::string_view text);

// A battery key's percent: a string keeps its sign, digits and "%", an
// integer is taken as it is; 0 to 100, else nothing.
std::optional<int> percentFromText(std::string_view text);

// The accessory batteries merged in by normalised name: their category,
// charging state and low-warning level, and their level where the report
// gave none.
void mergeAccessoryCharges(std::vector<BluetoothDevice>& devices,
                           const std::vector<AccessoryPowerSources::Charge>& charges);

// The normalised addresses of connected devices that still have no level.
std::vector<std::string> wantedBatteryAddresses(const std::vector<BluetoothDevice>& devices);

// Levels a device gave itself, by normalised address, for devices that have none.
void applyDeviceLevels(std::vector<BluetoothDevice>& devices, const std::map<std::string, int>& levels);

// The user's processes that hold something at or below a mount point open:
// their working or root folder, their executable or an open file. One per
// process with its start time, sorted by command name; unreadable entries
// are skipped.
std::vector<VolumeBlocker> processesHolding(const std::string& mountPath, std::string_view procRoot = "/proc");

// The volumes of the devices page from the system's mounted volumes: a
// volume can be ejected when it is removable or not internal, and never
// when it shares its disk with the system, the home or the user's data.
// Internal volumes first, then by name.
struct VolumeFacts {
    VolumeDescription description;
    std::int64_t totalBytes = 0;
    std::int64_t freeBytes = 0;
};
std::vector<MountedVolume> devicesPageVolumes(const std::vector<VolumeFacts>& facts);

// The result of ejecting every external drive.
struct EjectRefusal {
    std::string name;
    std::vector<VolumeBlocker> blockers;
    std::string reason;
    friend bool operator==(const EjectRefusal&, const EjectRefusal&) = default;
};
struct EjectSweep {
    std::vector<std::string> ejected;
    std::vector<EjectRefusal> refused;
    std::vector<std::string> unexaminable;
    bool listingFailed = false;
    friend bool operator==(const EjectSweep&, const EjectSweep&) = default;
};

struct EjectToast {
    std::string text;
    ToastStyle style = ToastStyle::info;
    std::string icon;
    friend bool operator==(const EjectToast&, const EjectToast&) = default;

    static EjectToast forSweep(const EjectSweep& sweep);
};

// A volume's name on the page: its label, else its mount point's last part.
std::string volumeDisplayName(const VolumeDescription& description);

// A drive the user may eject: a local disk attached from outside, not the
// disk of "/", the home or the user's data.
bool isEjectCandidate(const VolumeDescription& description);

// Ejects every candidate of the listing one after another; a refusal names
// who holds the volume and never stops the sweep. `eject` answers the
// system's reason when it refuses. No listing: nothing is tried.
EjectSweep sweepExternalVolumes(const std::optional<std::vector<VolumeDescription>>& listing,
                                const std::function<std::optional<std::string>(const VolumeDescription&)>& eject,
                                const std::function<std::vector<VolumeBlocker>(const std::string& path)>& blockers);

// The first two blockers' command names, joined; nothing for none.
std::optional<std::string> blockerSummary(const std::vector<VolumeBlocker>& blockers);

// The sentence for one refused eject: who holds it, else the system's reason.
std::string ejectRefusalText(const std::string& name, const std::vector<VolumeBlocker>& blockers,
                             const std::string& reason);

}  // namespace vantry
