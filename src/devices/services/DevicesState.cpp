#include "devices/services/DevicesState.h"

#include "base/services/StateFields.h"

namespace vantry {

DevicesState::DevicesState(QObject* parent) : QObject(parent) {}

// Each scan hands the whole list again; what follows it (the status menu
// among them) is rebuilt only when it changed.
void DevicesState::setBluetoothDevices(std::vector<BluetoothDevice> devices) {
    if (assignIfChanged(bluetoothDevices_, std::move(devices))) emit devicesChanged();
}

void DevicesState::setVolumes(std::vector<MountedVolume> volumes) {
    if (assignIfChanged(volumes_, std::move(volumes))) emit devicesChanged();
}

void DevicesState::setBluetoothRunning(bool running) {
    if (assignIfChanged(bluetoothRunning_, running)) emit devicesChanged();
}

void DevicesState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void DevicesState::setScanned(bool scanned) {
    if (assignIfChanged(scanned_, scanned)) emit scanChanged();
}

void DevicesState::setBatteryAccessWouldHelp(bool wouldHelp) {
    if (assignIfChanged(batteryAccessWouldHelp_, wouldHelp)) emit scanChanged();
}

bool DevicesState::setVolumeBlockers(const std::string& volumeID, std::vector<VolumeBlocker> blockers) {
    for (auto& volume : volumes_) {
        if (volume.id != volumeID) continue;
        volume.blockers = std::move(blockers);
        emit devicesChanged();
        return true;
    }
    return false;
}

void DevicesState::setEjecting(const std::string& volumeID, bool ejecting) {
    const bool changed = ejecting ? ejecting_.insert(volumeID).second : ejecting_.erase(volumeID) > 0;
    if (changed) emit devicesChanged();
}

void DevicesState::setEjectWait(const std::string& volumeID, const std::optional<std::string>& waiting) {
    if (waiting) {
        if (!assignIfChanged(ejectWaits_[volumeID], *waiting)) return;
    } else if (ejectWaits_.erase(volumeID) == 0) {
        return;
    }
    emit devicesChanged();
}

}  // namespace vantry
