#include "devices/services/DevicesState.h"

#include "base/services/StateFields.h"

namespace vantry {

DevicesState::DevicesState(QObject* parent) : QObject(parent) {}

void DevicesState::setBluetoothDevices(std::vector<BluetoothDevice> devices) {
    bluetoothDevices_ = std::move(devices);
    emit devicesChanged();
}

void DevicesState::setVolumes(std::vector<MountedVolume> volumes) {
    volumes_ = std::move(volumes);
    emit devicesChanged();
}

void DevicesState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void DevicesState::setScanned(bool scanned) {
    if (assignIfChanged(scanned_, scanned)) emit scanChanged();
}

}  // namespace vantry
