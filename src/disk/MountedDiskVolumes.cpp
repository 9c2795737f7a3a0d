#include "disk/MountedDiskVolumes.h"

#include "base/ByteUnits.h"
#include "base/PathText.h"
#include "disk/DiskFileListPreparation.h"
#include "files/FolderReader.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry {

VolumeUsageGB volumeUsageGB(const std::optional<VolumeCapacityReading>& reading) {
    if (!reading) return {};
    const double total = static_cast<double>(reading->capacity) / kBytesPerGB;
    // What df counts as used: neither what the user may write nor the root reserve.
    const double free = static_cast<double>(reading->free.importantUsageBytes + reading->free.reservedBytes) / kBytesPerGB;
    return {std::max(total - free, 0.0), total};
}

bool looksLikeBackupVolume(const std::string& mountPath) {
    struct stat info {};
    if (::lstat(joinPath(mountPath, "Backups.backupdb").c_str(), &info) == 0) return true;
    FolderReader reader(mountPath, true);
    if (!reader.isOpen()) return false;
    while (const auto* entry = reader.next()) {
        std::string_view name = entry->d_name;
        if (name.ends_with(".backupbundle") || name.ends_with(".sparsebundle")) return true;
    }
    return false;
}

DiskVolume describedVolume(const VolumeDescription& volume, const std::optional<VolumeCapacityReading>& capacity) {
    DiskVolume described;
    described.id = volume.uuid.value_or(volume.mountPath);
    described.name = volume.label.value_or(lastPathComponent(volume.mountPath));
    if (described.name.empty()) described.name = volume.mountPath;
    described.mountPath = volume.mountPath;
    if (capacity) {
        described.capacityBytes = capacity->capacity;
        described.availableBytes = capacity->free.importantUsageBytes;
    }
    described.role = volume.holdsHome      ? VolumeRole::startup
                     : volume.isRemovable  ? VolumeRole::removable
                     : volume.isInternal   ? VolumeRole::internalDrive
                                           : VolumeRole::external;
    if (looksLikeBackupVolume(volume.mountPath)) {
        described.stance = VolumeStance::refused("Backups. Vantry leaves them alone.");
        described.isTimeMachineDestination = true;
    } else if (!volume.isLocal) {
        described.stance = VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.");
    } else if (volume.isReadOnly) {
        described.stance = VolumeStance::readOnly("Read-only. Nothing to remove.");
    }
    return described;
}

std::vector<DiskVolume> mountedDiskVolumes(
    const std::vector<VolumeDescription>& mounted,
    const std::function<std::optional<VolumeCapacityReading>(const std::string&)>& readCapacity) {
    std::vector<DiskVolume> volumes;
    for (const auto& volume : mounted) {
        volumes.push_back(describedVolume(volume, readCapacity ? readCapacity(volume.mountPath) : std::nullopt));
    }
    std::stable_sort(volumes.begin(), volumes.end(), pickerOrder);
    return volumes;
}

bool pickerOrder(const DiskVolume& a, const DiskVolume& b) {
    const bool aFirst = a.role == VolumeRole::startup;
    const bool bFirst = b.role == VolumeRole::startup;
    if (aFirst != bFirst) return aFirst;
    return naturalCompare(a.name, b.name) < 0;
}

}  // namespace vantry
