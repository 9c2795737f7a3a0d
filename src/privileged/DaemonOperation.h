#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// The daemon's operations in their declared order; the text form is the
// selector that names the operation on the wire.
enum class DaemonOperation {
    capabilities,
    setFan,
    resetAllToAuto,
    ping,
    runMaintenance,
    terminateForUpdate,
    removeAppBundles,
    removeSupportPaths,
    measurePrivilegedPaths,
    deleteLocalSnapshots,
    removeSystemCachePaths,
    removeSystemLogPaths,
    removeGPUShaderCachePaths,
    removeRosettaCachePaths,
    removeTrashItems,
    systemNetworkConnections,
    checkupReadings,
};

template <>
struct RawNames<DaemonOperation> {
    static constexpr std::array names{
        "capabilitiesWithReply:",
        "setFanWithIndex:manual:targetRPM:reply:",
        "resetAllToAutoWithReply:",
        "pingWithReply:",
        "runMaintenanceWithTaskIDs:reply:",
        "terminateForUpdateWithReply:",
        "removeAppBundlesWithPaths:permanent:reply:",
        "removeSupportPathsWithPaths:permanent:reply:",
        "measurePrivilegedPathsWithPaths:reply:",
        "deleteLocalSnapshotsWithOlderThanDays:volume:reply:",
        "removeSystemCachePathsWithPaths:reply:",
        "removeSystemLogPathsWithPaths:reply:",
        "removeGPUShaderCachePathsWithPaths:reply:",
        "removeRosettaCachePathsWithPaths:reply:",
        "removeTrashItemsWithPaths:reply:",
        "systemNetworkConnectionsWithReply:",
        "checkupReadingsWithReply:",
    };
};

}  // namespace vantry
