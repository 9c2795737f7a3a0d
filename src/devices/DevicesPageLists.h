#pragma once

#include "model/BluetoothDevice.h"
#include "model/MountedVolume.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

enum class DevicesSubTab { bluetooth, volumes };
std::string_view rawValue(DevicesSubTab tab);  // "Bluetooth", "Volumes"

enum class BTSort { name, status, type };

// The Bluetooth list as shown: matching the search by name or address,
// ordered by the key, reversed when ascending is picked.
std::vector<BluetoothDevice> visibleDevices(const std::vector<BluetoothDevice>& devices, std::string_view query,
                                            BTSort sort, bool ascending);
// The ticked devices still in the state, in its order (the search ignored).
std::vector<BluetoothDevice> selectedDevices(const std::vector<BluetoothDevice>& devices,
                                             const std::set<std::string>& selected);
// "Connected · Keyboard · AA:BB…", or "Not connected" alone.
std::string deviceSubtitle(const BluetoothDevice& device);

// A device's name as a confirmation says it, told apart from every other
// listed device of the same name (letter case aside): with its kind when
// that is its own among them, else with its address ("Headphones
// (AA:BB:CC:DD:EE:01)"); the name alone when no other is called so.
std::string distinguishingName(const BluetoothDevice& device, const std::vector<BluetoothDevice>& listed);
// The devices a confirmation acts on, each told apart so, as a list ("Mouse
// and Headphones (AA:…)").
std::string distinguishingNames(const std::vector<BluetoothDevice>& devices, const std::vector<BluetoothDevice>& listed);

// The volumes matching the search by name or path, in the state's order.
std::vector<MountedVolume> visibleVolumes(const std::vector<MountedVolume>& volumes, std::string_view query);
// "~/mnt/stick · 1.2 GB free of 8.0 GB", or the path alone when the size is unknown.
std::string volumeDetails(const MountedVolume& volume, const std::string& home);

// The count in the window's subtitle: "3 paired", "5 mounted"; "Bluetooth
// off" when Bluetooth is not running here, which is no count of devices.
std::string devicesCountLine(DevicesSubTab tab, std::size_t devices, std::size_t volumes,
                             bool bluetoothRunning = true);

}  // namespace vantry
