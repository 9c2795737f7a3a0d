#pragma once

#include <cstdint>

namespace vantry {

// The fixed limits the detectors compare against: an item is offered only
// when it is at least this many whole days old. The Mail downloads folder is
// looked into only from this size up.
struct CleanAgeThresholds {
    static constexpr int appLogsDays = 7;
    static constexpr int crashReportsDays = 7;
    static constexpr int halfFinishedDownloadsDays = 7;
    static constexpr int systemCachesAndLogsDays = 7;
    static constexpr int projectBuildFoldersDays = 7;
    static constexpr int savedWindowStatesDays = 30;
    static constexpr int mailAttachmentCopiesDays = 30;
    static constexpr int orphanedAppDataDays = 30;
    static constexpr int gpuShaderCachesDays = 1;
    static constexpr int installersDays = 14;
    static constexpr std::int64_t mailDownloadsFolderBytes = 5'242'880;  // 5 MiB
};

}  // namespace vantry
