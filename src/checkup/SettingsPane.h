#pragma once

#include "model/RawEnum.h"

namespace vantry {

// The settings panes a finding can point the user to, in their fixed order;
// the raw value is the case name (JSON: that string).
enum class SettingsPane {
    privacyAndSecurity,
    storage,
    loginItems,
    notifications,
    network,
    sharing,
    softwareUpdate,
    timeMachine,
    dateAndTime,
    profiles,
    systemExtensions,
    battery,
    spotlight,
    lockScreen,
    startupDisk,
};

template <>
struct RawNames<SettingsPane> {
    static constexpr std::array names{"privacyAndSecurity", "storage",     "loginItems",     "notifications",
                                      "network",            "sharing",     "softwareUpdate", "timeMachine",
                                      "dateAndTime",        "profiles",    "systemExtensions", "battery",
                                      "spotlight",          "lockScreen",  "startupDisk"};
};

}  // namespace vantry
