#pragma once

#include "model/BluetoothDevice.h"
#include "model/MountedVolume.h"

#include <QObject>

#include <vector>

namespace vantry {

// Bluetooth devices and mounted volumes as the devices page reads them.
// Main thread only. Lists notify on every write; flags only on a change.
class DevicesState : public QObject {
    Q_OBJECT
public:
    explicit DevicesState(QObject* parent = nullptr);

    const std::vector<BluetoothDevice>& bluetoothDevices() const { return bluetoothDevices_; }
    void setBluetoothDevices(std::vector<BluetoothDevice> devices);
    const std::vector<MountedVolume>& volumes() const { return volumes_; }
    void setVolumes(std::vector<MountedVolume> volumes);

    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    bool scanned() const { return scanned_; }
    void setScanned(bool scanned);

signals:
    void devicesChanged();
    void scanChanged();

private:
    std::vector<BluetoothDevice> bluetoothDevices_;
    std::vector<MountedVolume> volumes_;
    bool scanning_ = false;
    bool scanned_ = false;
};

}  // namespace vantry
