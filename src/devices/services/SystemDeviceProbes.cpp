#include "devices/services/SystemDeviceProbes.h"

#include "devices/HIDPlusPlus.h"
#include "devices/services/BlueZBluetooth.h"
#include "devices/VolumeEject.h"
#include "platform/CommandRunner.h"
#include "platform/DetachedLaunch.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/SettingsPane.h"
#include "platform/VolumeCapacity.h"
#include "processes/CommandPresence.h"
#include "system/DevicesLog.h"

#include <QDBusConnection>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

namespace vantry {

namespace {

constexpr int kUnpairMilliseconds = 10'000;
constexpr auto kCapacityLimit = std::chrono::seconds(2);

// A capacity read that a hung network or FUSE mount cannot stall: each
// statvfs runs on a thread of its own, abandoned after the limit.
std::optional<VolumeCapacity> boundedCapacity(const std::string& path) {
    auto promise = std::make_shared<std::promise<std::optional<VolumeCapacity>>>();
    auto answer = promise->get_future();
    std::thread([promise, path] { promise->set_value(readVolumeCapacity(path)); }).detach();
    if (answer.wait_for(kCapacityLimit) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

QDBusConnection systemBus() { return QDBusConnection::systemBus(); }

}  // namespace

DeviceScan SystemDeviceProbes::scan() {
    DeviceScan scan;
    std::vector<VolumeFacts> facts;
    for (auto& description : MountedVolumes::list()) {
        VolumeFacts fact{description, 0, 0};
        // Remote and FUSE mounts may hang on statvfs: their sizes are unknown.
        if (description.isLocal && !description.fileSystemType.starts_with("fuse")) {
            if (auto capacity = boundedCapacity(description.mountPath)) {
                fact.totalBytes = static_cast<std::int64_t>(capacity->totalBytes);
                fact.freeBytes = static_cast<std::int64_t>(capacity->availableBytes);
            }
        }
        facts.push_back(std::move(fact));
    }
    scan.volumes = devicesPageVolumes(facts);

    const auto paired = readBlueZDevices(systemBus(), static_cast<int>(bluetoothTimeout * 1000));
    if (!paired) return scan;  // ran out of time: the caller keeps its list
    scan.bluetoothRunning = paired->running;
    auto devices = parseBluetoothReport(bluetoothReportText(paired->devices));
    mergeAccessoryCharges(devices, AccessoryPowerSources::read());
    const auto levels = hidPlusPlusBatteries(wantedBatteryAddresses(devices));
    applyDeviceLevels(devices, levels.levels);
    scan.batteryAccessWouldHelp = levels.accessWouldHelp;
    scan.bluetooth = std::move(devices);
    return scan;
}

SystemDeviceProbes::DeviceLevels SystemDeviceProbes::hidPlusPlusBatteries(const std::vector<std::string>& wanted,
                                                                           std::string_view root) {
    DeviceLevels result;
    if (wanted.empty()) return result;
    for (const auto& candidate : hidPlusPlusCandidates(root)) {
        const std::string address = normalizedDeviceAddress(candidate.address);
        if (address.empty() || std::find(wanted.begin(), wanted.end(), address) == wanted.end()) continue;
        auto channel = openHidraw(candidate.node);
        HIDPlusPlusOutcome outcome;
        if (!channel) {
            outcome = HIDPlusPlusOutcome::fromOpenError(channel.error());
        } else {
            HIDPlusPlusSession session(**channel, 1.5);
            outcome = session.readBattery();
        }
        switch (outcome.kind) {
            case HIDPlusPlusOutcome::Kind::percent: result.levels[address] = outcome.value; break;
            case HIDPlusPlusOutcome::Kind::notPermitted: result.accessWouldHelp = true; break;
            default:
                devicesLog().debug("HID++ battery unavailable for {}: {}",
                                   candidate.product.empty() ? std::string("Unknown") : candidate.product,
                                   pub(outcome.description()));
        }
    }
    return result;
}

std::vector<VolumeBlocker> SystemDeviceProbes::volumeBlockers(const std::string& path) { return processesHolding(path); }

bool SystemDeviceProbes::bluetoothControlAvailable() { return blueZAdapterPresent(systemBus(), 5'000); }

std::expected<void, std::string> SystemDeviceProbes::unpair(const std::string& address) {
    return removeBlueZDevice(systemBus(), address, kUnpairMilliseconds);
}

std::optional<std::string> SystemDeviceProbes::eject(const std::string& mountPath, const EjectStepStarted& stepStarted) {
    DiskVolume volume;
    volume.id = mountPath;
    volume.mountPath = mountPath;
    volume.name = std::filesystem::path(mountPath).filename().string();
    volume.role = VolumeRole::external;
    const auto runner = commands ? commands : systemCommandRunner();
    const auto find = locate ? locate : [](std::string_view name) { return findCommand(name); };
    auto ejected = ejectVolume(volume, *runner, find, MountTable::read(mountTableRoot), stepStarted);
    if (ejected) return std::nullopt;
    return ejected.error().reason;
}

std::optional<std::vector<VolumeDescription>> SystemDeviceProbes::listVolumes() {
    if (MountTable::read().empty()) {
        devicesLog().error("the mount table answered nothing; the mounted-volume list was never read");
        return std::nullopt;
    }
    return MountedVolumes::list();
}

std::optional<std::pair<std::string, std::vector<std::string>>> bluetoothSettingsCommand(
    const std::function<std::string(std::string_view)>& locate) {
    if (auto panel = SettingsPaneOpener::shared().panel(SettingsPane::bluetooth)) {
        return std::pair{panel->program, panel->arguments};
    }
    const std::string blueman = locate ? locate("blueman-manager") : std::string();
    if (!blueman.empty()) return std::pair{blueman, std::vector<std::string>{"blueman-manager"}};
    return std::nullopt;
}

bool SystemDeviceProbes::openBluetoothSettings() {
    const auto command = bluetoothSettingsCommand([](std::string_view name) { return findCommand(name); });
    if (!command) {
        devicesLog().info("no Bluetooth settings on this desktop");
        return false;
    }
    return launchDetached(command->first, command->second, std::nullopt).has_value();
}

}  // namespace vantry
