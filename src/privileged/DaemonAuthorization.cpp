#include "privileged/DaemonAuthorization.h"

namespace vantry::DaemonAuthorization {

Action actionFor(DaemonOperation operation) {
    switch (operation) {
        case DaemonOperation::ping: return {"com.vantry.bellows.ping", Defaults::anyone};
        case DaemonOperation::capabilities: return {"com.vantry.bellows.read-fans", Defaults::activeUser};
        case DaemonOperation::resetAllToAuto: return {"com.vantry.bellows.release-fans", Defaults::activeUser};
        case DaemonOperation::setFan: return {"com.vantry.bellows.force-fans", Defaults::administrator};
        case DaemonOperation::runMaintenance: return {"com.vantry.bellows.maintenance", Defaults::administrator};
        case DaemonOperation::terminateForUpdate: return {"com.vantry.bellows.end-helper", Defaults::administrator};
        case DaemonOperation::removeAppBundles:
            return {"com.vantry.bellows.remove-applications", Defaults::administrator};
        case DaemonOperation::removeSupportPaths:
            return {"com.vantry.bellows.remove-support-files", Defaults::administrator};
        case DaemonOperation::measurePrivilegedPaths:
            return {"com.vantry.bellows.measure-system-places", Defaults::administrator};
        case DaemonOperation::deleteLocalSnapshots: return {"com.vantry.bellows.local-snapshots", Defaults::activeUser};
        case DaemonOperation::removeSystemCachePaths:
            return {"com.vantry.bellows.remove-system-caches", Defaults::administrator};
        case DaemonOperation::removeSystemLogPaths:
            return {"com.vantry.bellows.remove-system-logs", Defaults::administrator};
        case DaemonOperation::removeGPUShaderCachePaths:
            return {"com.vantry.bellows.remove-shader-caches", Defaults::activeUser};
        case DaemonOperation::removeRosettaCachePaths:
            return {"com.vantry.bellows.remove-translation-caches", Defaults::administrator};
        case DaemonOperation::removeTrashItems: return {"com.vantry.bellows.empty-own-trash", Defaults::activeUser};
        case DaemonOperation::systemNetworkConnections:
            return {"com.vantry.bellows.read-connections", Defaults::administrator};
        case DaemonOperation::checkupReadings: return {"com.vantry.bellows.read-checkup", Defaults::administrator};
    }
    return {"com.vantry.bellows.ping", Defaults::administrator};
}

bool needsAdministrator(DaemonOperation operation) { return operation == DaemonOperation::systemNetworkConnections; }

}  // namespace vantry::DaemonAuthorization
