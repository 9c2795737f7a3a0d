#include "clean/CleanFleet.h"

#include "clean/AppCachesDetector.h"
#include "clean/AppLogsDetector.h"
#include "clean/BrowserCacheDetectors.h"
#include "clean/ContainerCachesDetector.h"
#include "clean/CrashReportsDetector.h"
#include "clean/DeveloperCacheDetectors.h"
#include "clean/DeviceBackupDetectors.h"
#include "clean/HalfFinishedDownloadsDetector.h"
#include "clean/LargeOldFileDetector.h"
#include "clean/MailAttachmentCopiesDetector.h"
#include "clean/MessagesPreviewCachesDetector.h"
#include "clean/OrphanCleanDetector.h"
#include "clean/PurgeableSpaceDetector.h"
#include "clean/SavedWindowStatesDetector.h"
#include "clean/StaleBrowserUpdaterDetector.h"
#include "clean/SystemLevelDetectors.h"
#include "clean/ThumbnailCachesDetector.h"
#include "clean/TrashDetector.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace vantry {

namespace {

// The running system's major macOS version; Linux has none.
constexpr std::int64_t kRunningMacOSMajorVersion = 0;

std::vector<std::string> withCounterparts(std::vector<std::string> roots, std::initializer_list<Place> places,
                                          const Places& table) {
    for (Place place : places) {
        for (auto& path : table.counterparts(place)) {
            if (std::find(roots.begin(), roots.end(), path) == roots.end()) roots.push_back(std::move(path));
        }
    }
    return roots;
}

// A system path as the fleet reaches it: through the process's system root,
// or through a place table's own.
using FleetReach = std::function<std::string(std::string_view)>;

FleetReach fleetReachOf(const Places& places) {
    return [root = places.systemRoot()](std::string_view path) {
        return root.empty() || root == "/" ? std::string(path) : root + std::string(path);
    };
}

CleanDetectorFleet systemFleet(const FleetReach& reach, const Places& table) {
    using enum CleanTarget;
    // The caches and the shader caches look only where the literal places
    // are: /var/cache holds no cache an age rule may take (debconf, ldconfig)
    // and the shader caches have no system-wide folder here.
    return {
        std::make_shared<SystemCachesDetector>(systemCaches, std::vector<std::string>{reach("/Library/Caches")}),
        std::make_shared<SystemLogsDetector>(
            systemLogs,
            withCounterparts({reach("/var/log"), reach("/Library/Logs")}, {Place::systemLogFiles, Place::systemLogs},
                             table)),
        std::make_shared<GPUShaderCachesDetector>(gpuShaderCaches, std::vector<std::string>{reach("/var/folders")}),
    };
}

CleanDetectorFleet standardFleet(const FleetReach& reach, const Places& table) {
    using enum CleanTarget;
    CleanDetectorFleet fleet{
        std::make_shared<TrashDetector>(trash),
        std::make_shared<AppCachesDetector>(appCaches),
        std::make_shared<ContainerCachesDetector>(containerCaches),
        std::make_shared<AppLogsDetector>(appLogs),
        std::make_shared<CrashReportsDetector>(crashReports),
        std::make_shared<SavedWindowStatesDetector>(savedWindowStates),
        std::make_shared<ThumbnailCachesDetector>(thumbnailCaches),
        std::make_shared<HalfFinishedDownloadsDetector>(halfFinishedDownloads),
        std::make_shared<SafariCacheDetector>(safariCache),
        std::make_shared<ChromeFamilyCachesDetector>(chromeFamilyCaches),
        std::make_shared<FirefoxCacheDetector>(firefoxCache),
        std::make_shared<StaleBrowserUpdaterDetector>(staleBrowserUpdaters),
        std::make_shared<MailAttachmentCopiesDetector>(mailAttachmentCopies),
        std::make_shared<MessagesPreviewCachesDetector>(messagesPreviewCaches),
        std::make_shared<IOSDeviceBackupDetector>(iosDeviceBackups),
        std::make_shared<DeviceFirmwareDetector>(deviceFirmware),
        std::make_shared<MacOSInstallerDetector>(macOSInstallers, reach("/Applications"),
                                                 kRunningMacOSMajorVersion),
        std::make_shared<AppInstallerDetector>(appInstallers),
        std::make_shared<LargeOldFileDetector>(largeOldFiles, LargeOldFileRule{10'000'000, 365}),
        std::make_shared<OrphanCleanDetector>(orphanedAppData),
        std::make_shared<PurgeableSpaceDetector>(purgeableSpace),
        std::make_shared<DevToolCachesDetector>(devToolCaches),
        std::make_shared<ProjectBuildArtifactsDetector>(projectBuildArtifacts),
        std::make_shared<AIToolCachesDetector>(aiToolCaches),
        std::make_shared<DownloadedAIModelsDetector>(downloadedAIModels),
    };
    auto system = systemFleet(reach, table);
    fleet.insert(fleet.end(), system.begin(), system.end());
    return fleet;
}

}  // namespace

CleanDetectorFleet CleanFleet::standard() { return standardFleet(SystemRoot::resolve, Places::current()); }

CleanDetectorFleet CleanFleet::standard(const Places& places) { return standardFleet(fleetReachOf(places), places); }

CleanDetectorFleet CleanFleet::systemDetectors() { return systemFleet(SystemRoot::resolve, Places::current()); }

CleanDetectorFleet CleanFleet::systemDetectors(const Places& places) { return systemFleet(fleetReachOf(places), places); }

}  // namespace vantry
