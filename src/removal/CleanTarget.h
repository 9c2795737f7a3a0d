#pragma once

#include "base/RawEnum.h"

#include <array>
#include <optional>

namespace vantry {

// The 30 cleanup targets, in declaration order.
enum class CleanTarget {
    trash,
    appCaches,
    containerCaches,
    appLogs,
    crashReports,
    savedWindowStates,
    thumbnailCaches,
    halfFinishedDownloads,
    safariCache,
    chromeFamilyCaches,
    firefoxCache,
    staleBrowserUpdaters,
    mailAttachmentCopies,
    messagesPreviewCaches,
    iosDeviceBackups,
    deviceFirmware,
    macOSInstallers,
    appInstallers,
    largeOldFiles,
    failedTimeMachineBackups,
    orphanedAppData,
    systemCaches,
    systemLogs,
    gpuShaderCaches,
    rosettaCaches,
    purgeableSpace,
    devToolCaches,
    projectBuildArtifacts,
    aiToolCaches,
    downloadedAIModels,
};

template <>
struct RawNames<CleanTarget> {
    static constexpr std::array names{
        "trash",          "appCaches",          "containerCaches",      "appLogs",
        "crashReports",   "savedWindowStates",  "thumbnailCaches",      "halfFinishedDownloads",
        "safariCache",    "chromeFamilyCaches", "firefoxCache",         "staleBrowserUpdaters",
        "mailAttachmentCopies", "messagesPreviewCaches", "iosDeviceBackups", "deviceFirmware",
        "macOSInstallers", "appInstallers",     "largeOldFiles",        "failedTimeMachineBackups",
        "orphanedAppData", "systemCaches",      "systemLogs",           "gpuShaderCaches",
        "rosettaCaches",  "purgeableSpace",     "devToolCaches",        "projectBuildArtifacts",
        "aiToolCaches",   "downloadedAIModels"};
};

// The review band a target belongs to.
enum class CleanGroup { everydayBuildup, browsers, leftovers, system, extras };
template <>
struct RawNames<CleanGroup> {
    static constexpr std::array names{"everydayBuildup", "browsers", "leftovers", "system", "extras"};
};

// How a target's items leave the disk.
enum class CleanDisposal { permanent, trash, reportOnly };
template <>
struct RawNames<CleanDisposal> {
    static constexpr std::array names{"permanent", "trash", "reportOnly"};
};

// What happens after an item went.
enum class CleanRegrowth { comesBack, onlyIfItHappensAgain, staysGone, handledByMacOS };
template <>
struct RawNames<CleanRegrowth> {
    static constexpr std::array names{"comesBack", "onlyIfItHappensAgain", "staysGone", "handledByMacOS"};
};

// The fixed attributes of each target.
std::optional<CleanGroup> group(CleanTarget target);
CleanDisposal disposal(CleanTarget target);
CleanRegrowth regrowth(CleanTarget target);
bool needsFullDiskAccess(CleanTarget target);
bool needsPrivilegedHelper(CleanTarget target);
bool isPreselected(CleanTarget target);
bool startsCollapsed(CleanTarget target);
bool isSmartPlungeEligible(CleanTarget target);
// The position in claimOrder; a target missing from it would rank 30.
int claimRank(CleanTarget target);
bool isUserFiles(CleanTarget target);
bool isDeveloperOrAITarget(CleanTarget target);
bool isOfferedForCleaning(CleanTarget target);
bool isLargeOldFiles(CleanTarget target);

// The sections of the review's "Your files" band, in order.
const std::array<CleanTarget, 11>& userFilesOrder();
// Which target wins when two findings name the same item (earlier wins).
const std::array<CleanTarget, 30>& claimOrder();

}  // namespace vantry
