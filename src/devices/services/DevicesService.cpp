#include "devices/services/DevicesService.h"

#include "base/CountWording.h"
#include "base/services/BackgroundLane.h"
#include "devices/services/DevicesState.h"
#include "platform/Log.h"
#include "system/DevicesLog.h"

namespace vantry {

namespace {

constexpr const char* kBluetoothIcon = "dot.radiowaves.left.and.right";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The first `count` characters, never cutting a character in two.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t index = 0;
    std::size_t seen = 0;
    while (index < text.size() && seen < count) {
        const auto lead = static_cast<unsigned char>(text[index]);
        index += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ++seen;
    }
    return text.substr(0, std::min(index, text.size()));
}

}  // namespace

DevicesServiceParts DevicesServiceParts::standard(
    DevicesState& state, std::function<void(std::string, ToastStyle, std::optional<std::string>)> toast) {
    DevicesServiceParts parts;
    parts.state = &state;
    parts.probes = std::make_shared<SystemDeviceProbes>();
    parts.changes = std::make_shared<DeviceChangeWatcher>();
    parts.showToast = std::move(toast);
    return parts;
}

DevicesService::DevicesService(DevicesServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    ejectWaits_ = new StepWaits([this](const std::string& volumeID, const std::optional<std::string>& waiting) {
        if (parts_.state) parts_.state->setEjectWait(volumeID, waiting);
    }, std::chrono::milliseconds(static_cast<int>(kWaitSaidAfterSeconds * 1000)), this);
}

DevicesService::~DevicesService() { stop(); }

void DevicesService::toast(std::string text, ToastStyle style, std::optional<std::string> icon) {
    if (parts_.showToast) parts_.showToast(std::move(text), style, std::move(icon));
}

std::string DevicesService::forgetFailureText(const std::string& name, const std::string& error) {
    return "Couldn't forget " + name + ": " + firstCharacters(trimmed(error), 120);
}

void DevicesService::start() {
    if (parts_.changes) {
        QPointer self(this);
        parts_.changes->start([self] {
            if (self) self->scan();
        });
    }
    scan();
}

void DevicesService::stop() {
    if (parts_.changes) parts_.changes->stop();
}

void DevicesService::scan() {
    if (!parts_.state) return;
    if (parts_.state->scanning()) {
        rescanQueued_ = true;
        return;
    }
    parts_.state->setScanning(true);
    performScan(QPointer(this));
}

QCoro::Task<> DevicesService::performScan(QPointer<DevicesService> self) {
    auto probes = self->parts_.probes;
    auto scanning = self->offMain_.run(QualityOfService::userInitiated, [probes] {
        return probes ? probes->scan() : DeviceScan{};
    });
    DeviceScan scan = co_await scanning;
    if (!self) co_return;
    DevicesState* state = self->parts_.state;
    if (scan.bluetooth) {
        state->setBluetoothRunning(scan.bluetoothRunning);
        state->setBluetoothDevices(std::move(*scan.bluetooth));
    } else {
        devicesLog().error("Bluetooth probe timed out; keeping the previous device list");
    }
    state->setVolumes(std::move(scan.volumes));
    state->setBatteryAccessWouldHelp(scan.batteryAccessWouldHelp);
    state->setScanning(false);
    state->setScanned(true);
    if (self->rescanQueued_) {
        self->rescanQueued_ = false;
        self->scan();
    }
}

void DevicesService::forgetDevice(const BluetoothDevice& device) { performForget(QPointer(this), device); }

QCoro::Task<> DevicesService::performForget(QPointer<DevicesService> self, BluetoothDevice device) {
    auto probes = self->parts_.probes;
    auto checking = self->offMain_.run(QualityOfService::userInitiated, [probes] {
        return probes && probes->bluetoothControlAvailable();
    });
    const bool available = co_await checking;
    if (!self) co_return;
    if (available && !device.address.empty()) {
        const auto address = device.address;
        auto unpairing = self->offMain_.run(QualityOfService::userInitiated, [probes, address] {
            return probes->unpair(address);
        });
        auto unpaired = co_await unpairing;
        if (!self) co_return;
        if (!unpaired) {
            self->toast(forgetFailureText(device.name, unpaired.error()), ToastStyle::error, std::nullopt);
            co_return;
        }
        self->toast("Forgot " + device.name, ToastStyle::success, std::string(kBluetoothIcon));
        self->scan();
        co_return;
    }
    co_await openSettingsInstead(self, available, "No address for " + device.name);
}

void DevicesService::forgetDevices(const std::vector<BluetoothDevice>& devices) {
    std::vector<BluetoothDevice> kept;
    for (const auto& device : devices) {
        if (!device.address.empty()) kept.push_back(device);
    }
    performForgetAll(QPointer(this), std::move(kept));
}

QCoro::Task<> DevicesService::performForgetAll(QPointer<DevicesService> self, std::vector<BluetoothDevice> devices) {
    auto probes = self->parts_.probes;
    auto checking = self->offMain_.run(QualityOfService::userInitiated, [probes] {
        return probes && probes->bluetoothControlAvailable();
    });
    const bool available = co_await checking;
    if (!self) co_return;
    if (available && !devices.empty()) {
        // One after another, never at once: the adapter takes one removal at a time.
        auto unpairing = self->offMain_.run(QualityOfService::userInitiated, [probes, devices] {
            std::pair<std::int64_t, std::int64_t> counts{0, 0};
            for (const auto& device : devices) {
                if (probes->unpair(device.address)) {
                    ++counts.first;
                } else {
                    ++counts.second;
                }
            }
            return counts;
        });
        const std::pair<std::int64_t, std::int64_t> counts = co_await unpairing;
        const auto forgotten = counts.first;
        const auto failed = counts.second;
        if (!self) co_return;
        if (failed > 0) {
            self->toast("Forgot " + std::to_string(forgotten) + " · " + std::to_string(failed) + " failed",
                        ToastStyle::error, std::string(kBluetoothIcon));
        } else {
            self->toast(formatCountMessage("Forgot {count, plural, one {# device} other {# devices}}", forgotten),
                        ToastStyle::success, std::string(kBluetoothIcon));
        }
        self->scan();
        co_return;
    }
    co_await openSettingsInstead(self, available, "These devices expose no address");
}

QCoro::Task<> DevicesService::openSettingsInstead(QPointer<DevicesService> self, bool available, std::string noAddress) {
    auto probes = self->parts_.probes;
    auto opening = self->offMain_.run(QualityOfService::userInitiated, [probes] {
        return probes && probes->openBluetoothSettings();
    });
    const bool opened = co_await opening;
    if (!self) co_return;
    std::string text = !available ? "Bluetooth isn't running" : std::move(noAddress);
    text += opened ? " — opened Bluetooth Settings" : "";
    self->toast(std::move(text), ToastStyle::info, std::string(kBluetoothIcon));
}

void DevicesService::ejectVolume(const MountedVolume& volume, std::function<void(std::optional<std::string>)> completion) {
    if (parts_.state && parts_.state->ejecting().contains(volume.id)) return;
    if (parts_.state) parts_.state->setEjecting(volume.id, true);
    performEject(QPointer(this), volume, std::move(completion));
}

QCoro::Task<> DevicesService::performEject(QPointer<DevicesService> self, MountedVolume volume,
                                           std::function<void(std::optional<std::string>)> completion) {
    auto probes = self->parts_.probes;
    const std::string path = volume.path;
    struct Outcome {
        std::optional<std::string> reason;
        std::vector<VolumeBlocker> blockers;
    };
    auto stepStarted = self->ejectWaits_->hookFor(volume.id);
    auto ejecting = self->offMain_.run(QualityOfService::userInitiated, [probes, path, stepStarted] {
        Outcome result;
        if (!probes) return result;
        result.reason = probes->eject(path, stepStarted);
        if (result.reason) result.blockers = probes->volumeBlockers(path);
        return result;
    });
    Outcome outcome = co_await ejecting;
    if (!self) co_return;
    self->ejectWaits_->end(volume.id);
    DevicesState* state = self->parts_.state;
    if (state) state->setEjecting(volume.id, false);
    if (!outcome.reason) {
        if (completion) {
            completion(std::nullopt);
        } else {
            self->toast("Ejected " + volume.name, ToastStyle::success, std::string("eject.fill"));
        }
        self->scan();
        co_return;
    }
    devicesLog().error("{} refused to eject: {}", volume.name, pub(*outcome.reason));
    // A quit is offered only where one may be done.
    for (VolumeBlocker& blocker : outcome.blockers)
        blocker.endable = self->parts_.mayEnd && self->parts_.mayEnd({blocker.pid, blocker.startTime});
    if (state) state->setVolumeBlockers(volume.id, outcome.blockers);
    std::string text = ejectRefusalText(volume.name, outcome.blockers, *outcome.reason);
    if (completion) {
        completion(std::move(text));
    } else {
        self->toast(std::move(text), ToastStyle::error, std::string("eject"));
    }
}

void DevicesService::ejectAllExternal(std::function<void(const EjectSweep&)> completion) {
    performSweep(QPointer(this), std::move(completion));
}

QCoro::Task<> DevicesService::performSweep(QPointer<DevicesService> self, std::function<void(const EjectSweep&)> completion) {
    auto probes = self->parts_.probes;
    auto sweeping = self->offMain_.run(QualityOfService::userInitiated, [probes] {
        if (!probes) return EjectSweep{{}, {}, {}, true};
        return sweepExternalVolumes(
            probes->listVolumes(),
            [probes](const VolumeDescription& volume) { return probes->eject(volume.mountPath, {}); },
            [probes](const std::string& path) { return probes->volumeBlockers(path); });
    });
    const EjectSweep sweep = co_await sweeping;
    if (!self) co_return;
    for (const auto& refusal : sweep.refused) devicesLog().error("{} refused to eject: {}", refusal.name, pub(refusal.reason));
    if (completion) {
        completion(sweep);
    } else {
        const auto toast = EjectToast::forSweep(sweep);
        self->toast(toast.text, toast.style, toast.icon);
    }
    if (!sweep.ejected.empty() || !sweep.refused.empty()) self->scan();
}

}  // namespace vantry
