#pragma once

#include "clean/CleanDetecting.h"
#include "platform/MountedVolumes.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

// The user's Trash folder on another disk, and the name the disk shows.
struct ExternalVolumeTrash {
    std::string volumeName;
    std::string path;  // the folder whose entries are the discarded items

    friend bool operator==(const ExternalVolumeTrash&, const ExternalVolumeTrash&) = default;
};

// Offers every item of the user's Trash (the freedesktop Trash's files/,
// which ~/.Trash stands for), empty ones too, and with Full Disk Access every
// item of the user's Trash on each other local, writable disk; a folder
// reached twice is listed once, as the disk side empties it.
class TrashDetector final : public CleanTargetDetector {
public:
    using ExternalTrashes = std::function<std::vector<ExternalVolumeTrash>(const std::string& homeDirectory)>;

    // Without a lister the mounted disks of this system are asked.
    explicit TrashDetector(CleanTarget target, ExternalTrashes externalTrashes = {});

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
    bool coversFully(const CleanScanContext& context) const override { return context.hasFullDiskAccess; }

    // The user's Trash folders on the mounted disks other than the start-up
    // one that are local and writable and do not hold the home folder: a
    // disk's ".Trashes/<uid>" and the freedesktop item folders that
    // Trash::diskTrashItemFolders answers, each only when it is the user's
    // own folder, as the freedesktop rules ask.
    static std::vector<ExternalVolumeTrash> externalVolumeTrashes(const std::string& homeDirectory, uid_t uid);
    // The same over given volumes.
    static std::vector<ExternalVolumeTrash> externalVolumeTrashes(const std::string& homeDirectory, uid_t uid,
                                                                  const std::vector<VolumeDescription>& volumes);

private:
    ExternalTrashes externalTrashes_;
};

}  // namespace vantry
