#pragma once

#include "model/DiskVolume.h"
#include "model/VolumeCapacityReading.h"
#include "platform/MountedVolumes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The disks the Disk pages offer, as `DiskVolume`s in picker order: the
// startup volume (the one holding the home folder) first, the others by name
// with numbers compared as numbers. A backup disk (a "Backups.backupdb" or
// backup bundles at its top) and a network volume are refused with the
// sentence the picker shows, a read-only one is read-only; capacity comes
// from the volume itself (0 when it cannot be read). Linux keeps no list of
// Time Machine destinations, so a backup disk is known by its contents only.
// Blocking; off the main thread.
std::vector<DiskVolume> mountedDiskVolumes(
    const std::vector<VolumeDescription>& mounted = MountedVolumes::list(),
    const std::function<std::optional<VolumeCapacityReading>(const std::string&)>& readCapacity =
        VolumeCapacityReading::read);

// Whether `a` goes before `b` in the picker: the startup volume before any
// other, the others by name with numbers compared as numbers.
bool pickerOrder(const DiskVolume& a, const DiskVolume& b);

// The volume described, as the pages see it.
DiskVolume describedVolume(const VolumeDescription& volume, const std::optional<VolumeCapacityReading>& capacity);

// Whether the volume's top holds backups.
bool looksLikeBackupVolume(const std::string& mountPath);

// The used (df's) and total space, in the gigabytes sizes are shown in, of a volume's reading; (0, 0) without one,
// and never a negative used space.
struct VolumeUsageGB {
    double used = 0;
    double total = 0;
    friend bool operator==(const VolumeUsageGB&, const VolumeUsageGB&) = default;
};
VolumeUsageGB volumeUsageGB(const std::optional<VolumeCapacityReading>& reading);

}  // namespace vantry
