#pragma once

#include "system/BluetoothAccessory.h"

#include <set>
#include <string>
#include <vector>

namespace vantry {

// One user notification the background monitors post.
struct AlertNotice {
    std::string title;
    std::string body;
    std::string identifier;
    friend bool operator==(const AlertNotice&, const AlertNotice&) = default;
};

// The alerting switches: any of them on keeps the background monitors alive.
struct AlertingMonitors {
    bool backupAlerts = false;
    bool privacyAlerts = false;
    bool bluetoothLowBattery = false;
    bool autopilot = false;
    bool any() const { return backupAlerts || privacyAlerts || bluetoothLowBattery || autopilot; }
    friend bool operator==(const AlertingMonitors&, const AlertingMonitors&) = default;
};

// Camera then microphone, each when it went from unused to used since the
// last check; the last states are updated.
std::vector<AlertNotice> privacyAlerts(bool cameraInUse, bool micInUse, bool& lastCamInUse, bool& lastMicInUse);

// An accessory is low below its own warning level, or below 20 % without
// one.
bool isLowBattery(const BluetoothAccessory& accessory);

// The accessories that are low now and were not announced while low; the
// announced set becomes the names of the accessories low now.
std::vector<AlertNotice> lowBatteryAlerts(const std::vector<BluetoothAccessory>& accessories,
                                          std::set<std::string>& notified);

}  // namespace vantry
