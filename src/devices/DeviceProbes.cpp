/*
 * Turns raw reports and system facts into the device and volume lists, and words the result of
 * ejecting drives. Bluetooth devices come from a JSON report; mergeAccessoryCharges() and
 * applyDeviceLevels() then fill in batteries that are still unknown, with wantedBatteryAddresses()
 * naming the connected devices that lack one. On the volume side, a sweep ejects the candidates
 * through callbacks it is given, and its record of successes and refusals becomes one toast. Names
 * and addresses are normalised before they are matched, since sources may write them differently.
 */
#include "devices/DeviceProbes.h"

#include "base/LocalizedNameOrder.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/ProcessControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vantry {

namespace {

using nlohmann::json;

// Reads a level given as text ("85%") or as an integer (85). A missing key, another type such as
// 85.0, or a value outside 0 to 100 gives nothing, and the range is checked before narrowing to
// int.
std::optional<int> percentValue(const json& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end()) return std::nullopt;
    if (found->is_string()) return percentFromText(found->get_ref<const std::string&>());
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value >= 0 && value <= 100) return static_cast<int>(value);
    }
    return std::nullopt;
}

// A level for the whole device wins, in the order of the keys. Otherwise the lower of the two
// sides counts, so left 80 and right 65 give 65, and a single known side stands alone. The case's
// level is used only when neither side reports one.
std::optional<int> batteryLevel(const json& properties) {
    for (const char* key : {"device_batteryLevelMain", "device_batteryLevel", "device_batteryLevelCombined"}) {
        if (auto level = percentValue(properties, key)) return level;
    }
    const auto left = percentValue(properties, "device_batteryLevelLeft");
    const auto right = percentValue(properties, "device_batteryLevelRight");
    if (left && right) return std::min(*left, *right);
    if (left || right) return left ? left : right;
    return percentValue(properties, "device_batteryLevelCase");
}

std::string stringMember(const json& properties, const char* key) {
    const auto found = properties.find(key);
    return found != properties.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

// Each list entry is an object whose keys are device names and whose values hold the properties. A
// value that is no object still yields a device, with its name but no address, kind or battery.
void readEntries(const json& list, bool connected, std::vector<BluetoothDevice>& devices) {
    if (!list.is_array()) return;
    // Static, so `properties` can refer to it without copying either side of the choice below.
    static const json kEmpty = json::object();
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        for (const auto& [name, value] : entry.items()) {
            const json& properties = value.is_object() ? value : kEmpty;
            BluetoothDevice device;
            device.name = name;
            device.address = stringMember(properties, "device_address");
            device.kind = stringMember(properties, "device_minorType");
            if (device.kind.empty()) device.kind = stringMember(properties, "device_minorClassOfDevice_string");
            device.battery = batteryLevel(properties);
            // The address identifies the device; the name stands in when the report gives no
            // address.
            device.id = device.address.empty() ? device.name : device.address;
            device.connected = connected;
            devices.push_back(std::move(device));
        }
    }
}

}  // namespace

std::string_view PowerSource::symbol() const {
    // The qualifier is needed: inside this member, plain `symbol` would find the member itself and
    // not the free function.
    return thisMachine ? std::string_view("laptopcomputer") : vantry::symbol(peripheral);
}

// Lower-cases the name and drops all Unicode white space, so "Magic Mouse" and "magic  mouse" both
// become "magicmouse". The result is a key for matching, not for display.
std::string normalizedDeviceName(std::string_view name) {
    std::string out;
    const std::string lower = lowercased(name);
    std::int32_t index = 0;
    const auto length = static_cast<std::int32_t>(lower.size());
    while (index < length) {
        const std::int32_t start = index;
        UChar32 c = 0;
        // Moves `index` past one whole code point and sets `c` negative for malformed bytes. Those
        // are no white space, so they are copied unchanged.
        U8_NEXT(lower.data(), index, length, c);
        if (c >= 0 && u_isUWhiteSpace(c)) continue;
        out.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(index - start));
    }
    return out;
}

// Keeps only the hex digits, in lower case, so "A1-B2" and "a1:b2" both give "a1b2". Text without
// any hex digit gives an empty string, which the callers treat as no address.
std::string normalizedDeviceAddress(std::string_view address) {
    std::string out;
    for (char c : address) {
        if (std::isxdigit(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// "+85%" gives 85 and "-0" gives 0, while "-5", "101", "85 %" and a lone "%" give nothing.
std::optional<int> percentFromText(std::string_view text) {
    // An optional sign, the digits and a trailing percent sign; nothing else.
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '%') rest.remove_suffix(1);
    // The sign is already gone, so a second one, as in "+-5", fails here and never reaches the
    // conversion.
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto number = wholeNumber<int>(rest);
    if (!number) return std::nullopt;
    const int value = *number;
    if (negative && value != 0) return std::nullopt;
    if (value > 100) return std::nullopt;
    return value;
}

// Malformed JSON or an unexpected shape gives an empty list, the same result as a report without
// devices.
std::vector<BluetoothDevice> parseBluetoothReport(std::string_view text) {
    // The last argument turns exceptions off; a parse error comes back as a discarded value,
    // tested next.
    const json report = json::parse(text.begin(), text.end(), nullptr, false);
    if (report.is_discarded() || !report.is_object()) return {};
    const auto types = report.find("SPBluetoothDataType");
    if (types == report.end() || !types->is_array()) return {};
    std::vector<BluetoothDevice> devices;
    for (const auto& object : *types) {
        if (!object.is_object()) continue;
        if (auto connected = object.find("device_connected"); connected != object.end()) {
            readEntries(*connected, true, devices);
        }
        if (auto other = object.find("device_not_connected"); other != object.end()) readEntries(*other, false, devices);
    }
    std::map<std::string, int> names;
    // Counts exact names over both lists, so a connected and a disconnected device called "Mouse"
    // are both marked as duplicates. All devices must have been read before this count.
    for (const auto& device : devices) ++names[device.name];
    for (auto& device : devices) device.duplicate = names[device.name] > 1;
    // Connected devices come first, then names in localized order. The stable sort keeps devices
    // with equal names in the order they were read.
    std::stable_sort(devices.begin(), devices.end(), [](const BluetoothDevice& a, const BluetoothDevice& b) {
        if (a.connected != b.connected) return a.connected;
        return localizedCaseInsensitiveLess(a.name, b.name);
    });
    return devices;
}

// Matches by normalised name, so devices sharing a name all receive the same charge. A battery
// from the report is kept, but the charging state and warning level are replaced on every match,
// and the kind whenever the charge has a category.
void mergeAccessoryCharges(std::vector<BluetoothDevice>& devices,
                           const std::vector<AccessoryPowerSources::Charge>& charges) {
    std::map<std::string, const AccessoryPowerSources::Charge*> byName;
    // The first charge of a name wins, as try_emplace leaves an existing entry alone. The map
    // points into `charges`, which stays unchanged during the call.
    for (const auto& charge : charges) byName.try_emplace(normalizedDeviceName(charge.name), &charge);
    for (auto& device : devices) {
        const auto found = byName.find(normalizedDeviceName(device.name));
        if (found == byName.end()) continue;
        const auto& charge = *found->second;
        if (charge.category) device.kind = *charge.category;
        if (!device.battery) device.battery = charge.percent;
        device.charging = charge.isCharging;
        device.lowWarnLevel = charge.lowWarnLevel;
    }
}

// Call this after the levels already at hand are merged, or devices that no longer need a lookup
// are listed too. The addresses are in the normalised form that applyDeviceLevels() looks up.
std::vector<std::string> wantedBatteryAddresses(const std::vector<BluetoothDevice>& devices) {
    std::vector<std::string> wanted;
    for (const auto& device : devices) {
        if (!device.connected || device.battery) continue;
        auto address = normalizedDeviceAddress(device.address);
        if (!address.empty()) wanted.push_back(std::move(address));
    }
    return wanted;
}

// The keys of `levels` must be normalised addresses. A battery already known is never overwritten.
void applyDeviceLevels(std::vector<BluetoothDevice>& devices, const std::map<std::string, int>& levels) {
    if (levels.empty()) return;
    for (auto& device : devices) {
        if (device.battery) continue;
        const auto found = levels.find(normalizedDeviceAddress(device.address));
        // A device without an address normalises to "", so an empty key in `levels` would
        // otherwise match all such devices.
        if (found != levels.end() && !found->first.empty()) device.battery = found->second;
    }
}

namespace {

// Compares whole path components: for "/media/usb", "/media/usb/a" is below it but "/media/usb2"
// is not. `top` must not end in a slash, except for "/" itself, which needs its own case because
// the character after it is already part of a name.
bool isAtOrBelow(std::string_view path, std::string_view top) {
    if (top == "/") return path.starts_with('/');
    return path == top || (path.starts_with(top) && path.size() > top.size() && path[top.size()] == '/');
}

// Reads the link's text without following it, so the target need not exist. Any failure, such as a
// process that has ended or a denied read, counts as no target.
std::optional<std::string> linkTarget(const std::filesystem::path& link) {
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error);
    if (error) return std::nullopt;
    return target.string();
}

}  // namespace

// Walks the process directories under `procRoot` and keeps the current user's processes whose
// working directory, root, executable or an open file lies on the mount. Processes can end during
// the walk, so a failed read skips that link or process instead of failing the call.
std::vector<VolumeBlocker> processesHolding(const std::string& mountPath, std::string_view procRoot) {
    namespace fs = std::filesystem;
    std::vector<VolumeBlocker> blockers;
    std::error_code error;
    const uid_t self = ::getuid();
    // The error_code forms do not throw; an error while listing ends the walk and keeps the
    // blockers found so far.
    for (fs::directory_iterator entries(fs::path(procRoot), error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const auto number = wholeNumber<std::int32_t>(name);
        // Entries whose name is no number are not processes, and process 1 is left out.
        if (!number || *number < 2) continue;
        const std::int32_t pid = *number;
        struct stat info {};
        if (::stat(entries->path().c_str(), &info) != 0 || info.st_uid != self) continue;
        bool holds = false;
        for (const char* link : {"cwd", "root", "exe"}) {
            const auto target = linkTarget(entries->path() / link);
            // Everything is below "/": a process's root only counts for a mount of its own.
            if (target && isAtOrBelow(*target, mountPath) && !(std::string_view(link) == "root" && mountPath == "/")) {
                holds = true;
                break;
            }
        }
        std::error_code fdError;
        // Open files are looked at only if the three links showed nothing, and the loop stops at
        // the first hit.
        for (fs::directory_iterator fds(entries->path() / "fd", fdError), fdEnd; !holds && !fdError && fds != fdEnd;
             fds.increment(fdError)) {
            const auto target = linkTarget(fds->path());
            // Sockets and pipes read as text like "pipe:[42]", which is no path; the leading slash
            // sorts them out.
            if (target && target->starts_with('/') && isAtOrBelow(*target, mountPath)) holds = true;
        }
        if (!holds) continue;
        std::ifstream commFile(entries->path() / "comm");
        std::string command;
        if (!std::getline(commFile, command)) continue;
        // A process id can be used again after its process ends; the start time stored beside it
        // tells the two apart.
        const auto startTime = readProcessStartTime(pid, procRoot);
        if (!startTime) continue;
        blockers.push_back({pid, pid, command, *startTime});
    }
    std::stable_sort(blockers.begin(), blockers.end(), [](const VolumeBlocker& a, const VolumeBlocker& b) {
        return localizedCaseInsensitiveLess(a.command, b.command);
    });
    return blockers;
}

// The label wins, then the last part of the mount path: "/media/me/USB" gives "USB". "/" is
// answered first, because cutting after its slash would leave an empty name.
std::string volumeDisplayName(const VolumeDescription& description) {
    if (description.label && !description.label->empty()) return *description.label;
    if (description.mountPath == "/") return "/";
    const auto slash = description.mountPath.find_last_of('/');
    return slash == std::string::npos ? description.mountPath : description.mountPath.substr(slash + 1);
}

// Used by both the sweep and the page's list, so a volume marked ejectable there is one the sweep
// would try.
bool isEjectCandidate(const VolumeDescription& description) {
    // Only a local disk is unmounted and powered off; a network or FUSE
    // mount is not a drive, and the system's own disk never leaves.
    return !description.isInternal && description.isLocal && !description.onSystemDisk && !description.holdsHome &&
           description.mountPath != "/";
}

// An absent listing means the drives could not be read and sets listingFailed; an empty one simply
// ejects nothing. `eject` returns the reason for a refusal, or nothing on success, and a refusal
// does not stop the remaining drives from being tried.
EjectSweep sweepExternalVolumes(const std::optional<std::vector<VolumeDescription>>& listing,
                                const std::function<std::optional<std::string>(const VolumeDescription&)>& eject,
                                const std::function<std::vector<VolumeBlocker>(const std::string& path)>& blockers) {
    EjectSweep sweep;
    if (!listing) {
        sweep.listingFailed = true;
        return sweep;
    }
    for (const auto& description : *listing) {
        if (!isEjectCandidate(description)) continue;
        const std::string name = volumeDisplayName(description);
        if (const auto refused = eject(description)) {
            // The blockers are asked for only after a refusal. Without that callback the list
            // stays empty, and the toast falls back on the reason.
            sweep.refused.push_back({name, blockers ? blockers(description.mountPath) : std::vector<VolumeBlocker>{},
                                     *refused});
        } else {
            sweep.ejected.push_back(name);
        }
    }
    return sweep;
}

// Keeps volumes that cannot be ejected too, only marking the difference. Internal volumes come
// first, then names in localized order.
std::vector<MountedVolume> devicesPageVolumes(const std::vector<VolumeFacts>& facts) {
    std::vector<MountedVolume> volumes;
    for (const auto& fact : facts) {
        const auto& description = fact.description;
        MountedVolume volume;
        volume.id = description.mountPath;
        volume.path = description.mountPath;
        volume.name = volumeDisplayName(description);
        volume.isInternal = description.isInternal;
        volume.ejectable = isEjectCandidate(description);
        volume.totalBytes = fact.totalBytes;
        volume.freeBytes = fact.freeBytes;
        volumes.push_back(std::move(volume));
    }
    std::stable_sort(volumes.begin(), volumes.end(), [](const MountedVolume& a, const MountedVolume& b) {
        if (a.isInternal != b.isInternal) return a.isInternal;
        return localizedCaseInsensitiveLess(a.name, b.name);
    });
    return volumes;
}

// Names at most the first two commands, so blockers "bash", "code" and "vim" give "bash, code". No
// blockers gives nothing, which lets callers choose other wording.
std::optional<std::string> blockerSummary(const std::vector<VolumeBlocker>& blockers) {
    if (blockers.empty()) return std::nullopt;
    std::string summary;
    for (std::size_t index = 0; index < blockers.size() && index < 2; ++index) {
        if (index > 0) summary += ", ";
        summary += blockers[index].command;
    }
    return summary;
}

// Known blockers take precedence over the reason, which is shown only when there are none.
std::string ejectRefusalText(const std::string& name, const std::vector<VolumeBlocker>& blockers,
                             const std::string& reason) {
    if (auto summary = blockerSummary(blockers)) return "Couldn't eject " + name + " · in use by " + *summary;
    return "Couldn't eject " + name + " · " + reason;
}

// The order of the checks is the order of importance, and only the first that applies is told.
// With one drive refused and two ejected, the toast reports the refusal and leaves out the
// successes.
EjectToast EjectToast::forSweep(const EjectSweep& sweep) {
    using enum ToastStyle;
    if (sweep.listingFailed) return {"Couldn't read this computer's list of drives · nothing was ejected", error, "eject"};
    if (sweep.refused.size() == 1) {
        const auto& refusal = sweep.refused.front();
        return {ejectRefusalText(refusal.name, refusal.blockers, refusal.reason), error, "eject"};
    }
    if (sweep.refused.size() > 1) {
        // Several refusals share one toast: it gives their number but explains only the first.
        const auto& first = sweep.refused.front();
        const std::string count = std::to_string(sweep.refused.size());
        if (auto summary = blockerSummary(first.blockers)) {
            return {"Couldn't eject " + count + " drives · " + first.name + " is in use by " + *summary, error, "eject"};
        }
        return {"Couldn't eject " + count + " drives · " + first.name + " says " + first.reason, error, "eject"};
    }
    if (sweep.ejected.size() == 1) return {"Ejected " + sweep.ejected.front(), success, "eject.fill"};
    if (sweep.ejected.size() > 1) return {"Ejected " + std::to_string(sweep.ejected.size()) + " drives", success, "eject.fill"};
    if (sweep.unexaminable.size() == 1) {
        return {"Couldn't tell whether " + sweep.unexaminable.front() + " is a drive you can eject", error, "eject"};
    }
    if (sweep.unexaminable.size() > 1) {
        return {"Couldn't tell what " + std::to_string(sweep.unexaminable.size()) + " of this computer's drives are",
                error, "eject"};
    }
    return {"No external drives to eject", info, "eject"};
}

}  // namespace vantry
