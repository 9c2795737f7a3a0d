#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The permissions the app tracks.
enum class PermissionID { fullDiskAccess, appManagement, automation, notifications, privilegedHelper, inputMonitoring };

template <>
struct RawNames<PermissionID> {
    static constexpr std::array names{"fullDiskAccess", "appManagement", "automation",
                                      "notifications",  "privilegedHelper", "inputMonitoring"};
};

// A permission without a recorded status counts as notDetermined.
enum class PermissionStatus { granted, denied, notDetermined };

template <>
struct RawNames<PermissionStatus> {
    static constexpr std::array names{"granted", "denied", "notDetermined"};
};

}  // namespace vantry
