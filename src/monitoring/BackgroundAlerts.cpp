#include "monitoring/BackgroundAlerts.h"

namespace vantry {

std::vector<AlertNotice> privacyAlerts(bool cameraInUse, bool micInUse, bool& lastCamInUse, bool& lastMicInUse) {
    std::vector<AlertNotice> out;
    if (cameraInUse && !lastCamInUse)
        out.push_back({"Camera turned on", "An app just started using your camera.", "vantry.privacy.camera"});
    if (micInUse && !lastMicInUse)
        out.push_back({"Microphone turned on", "An app just started using your microphone.", "vantry.privacy.mic"});
    lastCamInUse = cameraInUse;
    lastMicInUse = micInUse;
    return out;
}

bool isLowBattery(const BluetoothAccessory& accessory) {
    return accessory.percent < accessory.lowWarnLevel.value_or(20);
}

std::vector<AlertNotice> lowBatteryAlerts(const std::vector<BluetoothAccessory>& accessories,
                                          std::set<std::string>& notified) {
    std::vector<AlertNotice> out;
    std::set<std::string> lowNow;
    for (const auto& accessory : accessories) {
        if (!isLowBattery(accessory)) continue;
        lowNow.insert(accessory.name);
        if (notified.contains(accessory.name)) continue;
        out.push_back({accessory.name + " battery low",
                       std::to_string(accessory.percent) + "% remaining \u2014 time to charge.",
                       "vantry.bt." + accessory.name});
    }
    notified = std::move(lowNow);
    return out;
}

}  // namespace vantry
