#pragma once

#include "model/BluetoothDevice.h"
#include "model/MountedVolume.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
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

    // False once a scan found no Bluetooth service or adapter here.
    bool bluetoothRunning() const { return bluetoothRunning_; }
    void setBluetoothRunning(bool running);
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    bool scanned() const { return scanned_; }
    void setScanned(bool scanned);
    // Some connected device's battery could not be read for lack of access.
    bool batteryAccessWouldHelp() const { return batteryAccessWouldHelp_; }
    void setBatteryAccessWouldHelp(bool wouldHelp);
    // The processes found holding one volume after its eject was refused;
    // false when no entry has that id any more.
    bool setVolumeBlockers(const std::string& volumeID, std::vector<VolumeBlocker> blockers);
    // The volumes whose eject is running; their Eject waits.
    const std::set<std::string>& ejecting() const { return ejecting_; }
    void setEjecting(const std::string& volumeID, bool ejecting);
    // What a running eject waits for, by volume id, said on its row.
    const std::map<std::string, std::string>& ejectWaits() const { return ejectWaits_; }
    void setEjectWait(const std::string& volumeID, const std::optional<std::string>& waiting);

signals:
    void devicesChanged();
    void scanChanged();

private:
    std::vector<BluetoothDevice> bluetoothDevices_;
    std::vector<MountedVolume> volumes_;
    bool bluetoothRunning_ = true;
    bool scanning_ = false;
    bool scanned_ = false;
    bool batteryAccessWouldHelp_ = false;
    std::set<std::string> ejecting_;
    std::map<std::string, std::string> ejectWaits_;
};

}  // namespace vantry
