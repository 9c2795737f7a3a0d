/*
 * Turns the devices and volumes held in the state into what the devices page shows: searched and
 * sorted lists, subtitles, detail lines, a count, and names for confirmations. The functions take
 * what they need as arguments and return new values, so the input lists are not changed and no
 * order of calls is needed. Both searches share one substring match that ignores letter case, and
 * an empty search keeps everything. Selection works on the list it is given without looking at the
 * search.
 */
#include "devices/DevicesPageLists.h"

#include "base/LocalizedNameOrder.h"
#include "base/TextCase.h"
#include "model/BTMItem.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

// Lowercased here because contains() lowers only the text it searches; a key with capitals would
// never match. A query of spaces becomes empty, which the callers take as no filter.
std::string searchKey(std::string_view query) { return lowercased(trimmedHorizontally(query)); }

bool contains(const std::string& text, const std::string& key) { return lowercased(text).find(key) != std::string::npos; }

}  // namespace

std::string_view rawValue(DevicesSubTab tab) { return tab == DevicesSubTab::bluetooth ? "Bluetooth" : "Volumes"; }

std::vector<BluetoothDevice> visibleDevices(const std::vector<BluetoothDevice>& devices, std::string_view query,
                                            BTSort sort, bool ascending) {
    const std::string key = searchKey(query);
    std::vector<BluetoothDevice> shown;
    for (const auto& device : devices) {
        if (key.empty() || contains(device.name, key) || contains(device.address, key)) shown.push_back(device);
    }
    // Each case must stay a strict ordering, as std::stable_sort requires: equal entries answer
    // false both ways. They keep the order of the input, until the reversal below. By status,
    // connected devices lead and names order each group.
    std::stable_sort(shown.begin(), shown.end(), [sort](const BluetoothDevice& a, const BluetoothDevice& b) {
        switch (sort) {
            case BTSort::name: return localizedCaseInsensitiveLess(a.name, b.name);
            case BTSort::status:
                if (a.connected != b.connected) return a.connected;
                return lowercased(a.name) < lowercased(b.name);
            case BTSort::type: {
                const auto kindA = lowercased(a.kind), kindB = lowercased(b.kind);
                if (kindA != kindB) return kindA < kindB;
                return lowercased(a.name) < lowercased(b.name);
            }
        }
        return false;
    });
    // Reverses the whole result, ties and groups included: by status, the devices that are not
    // connected then come first, and names run from Z to A.
    if (ascending) std::reverse(shown.begin(), shown.end());
    return shown;
}

std::vector<BluetoothDevice> selectedDevices(const std::vector<BluetoothDevice>& devices,
                                             const std::set<std::string>& selected) {
    std::vector<BluetoothDevice> chosen;
    for (const auto& device : devices) {
        if (selected.contains(device.id)) chosen.push_back(device);
    }
    return chosen;
}

std::string deviceSubtitle(const BluetoothDevice& device) {
    std::string joined;
    for (const auto* part : {&device.kind, &device.address}) {
        if (part->empty()) continue;
        if (!joined.empty()) joined += " · ";
        joined += *part;
    }
    const std::string state = device.connected ? "Connected" : "Not connected";
    return joined.empty() ? state : state + " · " + joined;
}

std::string distinguishingName(const BluetoothDevice& device, const std::vector<BluetoothDevice>& listed) {
    const std::string name = lowercased(device.name);
    std::vector<const BluetoothDevice*> alike;
    for (const auto& other : listed)
        if (other.id != device.id && lowercased(other.name) == name) alike.push_back(&other);
    if (alike.empty()) return device.name;
    // Two devices called "Mouse" with the kinds "Mouse" and "Digitizer" become "Mouse (Mouse)" and
    // "Mouse (Digitizer)". If both had the same kind, the address would tell them apart, or the id
    // where there is no address.
    const bool ownKind = !device.kind.empty() && std::none_of(alike.begin(), alike.end(), [&](const BluetoothDevice* other) {
        return other->kind == device.kind;
    });
    if (ownKind) return device.name + " (" + device.kind + ")";
    return device.name + " (" + (device.address.empty() ? device.id : device.address) + ")";
}

std::string distinguishingNames(const std::vector<BluetoothDevice>& devices, const std::vector<BluetoothDevice>& listed) {
    std::vector<std::string> names;
    names.reserve(devices.size());
    // Compared with the whole list, not just the chosen devices, so a name is also told apart from
    // a twin that is not selected.
    for (const auto& device : devices) names.push_back(distinguishingName(device, listed));
    return formatConjunctionList(names);
}

std::vector<MountedVolume> visibleVolumes(const std::vector<MountedVolume>& volumes, std::string_view query) {
    const std::string key = searchKey(query);
    std::vector<MountedVolume> shown;
    for (const auto& volume : volumes) {
        if (key.empty() || contains(volume.name, key) || contains(volume.path, key)) shown.push_back(volume);
    }
    return shown;
}

std::string volumeDetails(const MountedVolume& volume, const std::string& home) {
    const std::string path = abbreviatingHome(volume.path, home);
    if (volume.totalBytes < 1) return path;
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    return path + " · " + formatSizeGB(volume.freeBytes / kGiB) + " free of " + formatSizeGB(volume.totalBytes / kGiB);
}

std::string devicesCountLine(DevicesSubTab tab, std::size_t devices, std::size_t volumes, bool bluetoothRunning) {
    if (tab == DevicesSubTab::bluetooth && !bluetoothRunning) return "Bluetooth off";
    return tab == DevicesSubTab::bluetooth ? std::to_string(devices) + " paired" : std::to_string(volumes) + " mounted";
}

}  // namespace vantry
