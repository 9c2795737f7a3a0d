#pragma once

#include "clean/CleanDetecting.h"
#include "clean/ProcessProbeResult.h"

#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace vantry {

// Offers the leftovers of Time Machine backups that stopped half-way: the
// ".inprogress" folders, 48 hours untouched, in "Backups.backupdb" on local
// disks under the volumes folder. Never while Time Machine runs, nor when
// that cannot be told.
class FailedTimeMachineBackupDetector final : public CleanTargetDetector {
public:
    using ActivityProbe = std::function<ProcessProbeResult()>;
    using LocalVolumeTest = std::function<bool(const std::string& path)>;

    // Without a volume test, a disk is local unless the mount table holds
    // it on a network file system.
    FailedTimeMachineBackupDetector(CleanTarget target, std::string volumesRoot, ActivityProbe backupActivityProbe,
                                    LocalVolumeTest isLocalVolume = {});

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // The disks under the root that hold a backup folder, by name.
    std::expected<std::vector<std::string>, CleanDetectorError> backupVolumes(const std::string& root) const;

private:
    std::expected<void, CleanDetectorError> walk(const std::string& path, int depth, const std::string& volume,
                                                 const CleanScanContext& context, std::vector<CleanFinding>& findings,
                                                 std::stop_token stop) const;

    std::string volumesRoot_;
    ActivityProbe probe_;
    LocalVolumeTest isLocalVolume_;
};

}  // namespace vantry
