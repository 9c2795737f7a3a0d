#pragma once

#include "platform/MountTable.h"
#include "platform/MountTableWatch.h"

#include <memory>
#include <mutex>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One mounted volume as the system describes it: the facts the disk pages
// build their volume list from.
struct VolumeDescription {
    std::string mountPath;
    std::string fileSystemType;
    std::optional<std::string> uuid;   // of the file system, when it has one
    std::optional<std::string> label;  // of the file system, when it has one
    bool holdsHome = false;            // the startup volume: the disk of the home folder
    bool isLocal = true;               // false for network file systems
    bool isInternal = true;            // false for a disk attached through USB, and for FUSE and network mounts
    bool isRemovable = false;          // the disk says its medium is removable
    bool isReadOnly = false;
    // Its disk also holds "/", the home folder or the user's data folder:
    // ejecting it would pull the system's own disk.
    bool onSystemDisk = false;

    friend bool operator==(const VolumeDescription&, const VolumeDescription&) = default;
};

// The volumes a user would call their disks: the mounts of block devices
// (each device once, at its first mount point) and the FUSE and network
// mounts under /media, /run/media and /mnt. Loop devices, squashfs, tmpfs,
// overlay, /boot and /boot/efi are left out.
class MountedVolumes {
public:
    // Where the facts are read; "" reads the live system. Tests point the
    // roots at a recorded tree (<root>/proc/self/mountinfo, <root>/sys/class/block,
    // <root>/dev/disk/by-uuid and by-label); `current()` at the process's
    // disks (MountTable::disksRoot()).
    struct Sources {
        std::string mountTableRoot;
        std::string sysfsRoot;
        std::string devRoot;
        std::string home;  // the home folder; the disk holding it is the startup volume
        std::string dataHome;  // $XDG_DATA_HOME; its disk is one of the system's too

        static Sources current();
    };

    // In mount-table order; empty when the table cannot be read.
    static std::vector<VolumeDescription> list(const Sources& sources = Sources::current());

    // A mount whose file system is reached over the network (by its type,
    // or a source naming a server).
    static bool isNetworkMount(const MountEntry& entry);

    // A mount point in the folders that hold the user's disks: below /media,
    // /run/media or /mnt, or /mnt itself.
    static bool isUserMountPoint(std::string_view mountPoint);
};

// The live volume list for a reading taken every few seconds: listed again
// only after the mount table changed (a disk mounted, unmounted, moved or
// remounted). A recorded tree's table cannot tell a change and is listed at
// every call. Safe to use from any thread.
class MountedVolumesOnChange {
public:
    explicit MountedVolumesOnChange(MountedVolumes::Sources sources = MountedVolumes::Sources::current());

    std::shared_ptr<const std::vector<VolumeDescription>> list();
    // How often the table was listed.
    std::size_t listings() const;

private:
    const MountedVolumes::Sources sources_;
    mutable std::mutex mutex_;
    std::unique_ptr<MountTableWatch> watch_;  // opened at the first call
    std::shared_ptr<const std::vector<VolumeDescription>> volumes_;
    std::size_t listings_ = 0;
};

}  // namespace vantry
