#include "clean/CleanMountFacts.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 13> kNetworkFileSystems{
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph", "glusterfs", "lustre", "fuse.sshfs",
    "fuse.rclone"};
constexpr std::array<std::string_view, 4> kUserMountFolders{"/media/", "/run/media/", "/mnt/", "/Volumes/"};

}  // namespace

bool CleanMountFacts::isNetwork(const MountEntry& mount) {
    return std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), mount.fileSystemType) !=
           kNetworkFileSystems.end();
}

bool CleanMountFacts::isUserVolume(const MountEntry& mount) {
    if (mount.fileSystemType == "autofs") return false;
    if (mount.source.starts_with("/dev/")) return true;
    return std::any_of(kUserMountFolders.begin(), kUserMountFolders.end(),
                       [&](std::string_view folder) { return mount.mountPoint.starts_with(folder); });
}

std::optional<MountEntry> CleanMountFacts::holding(const std::string& path, const std::vector<MountEntry>& mounts) {
    const MountEntry* holder = nullptr;
    for (const auto& mount : mounts) {
        const auto& point = mount.mountPoint;
        const bool holds = point == "/" || path == point ||
                           (path.size() > point.size() && path.starts_with(point) && path[point.size()] == '/');
        if (holds && (!holder || point.size() >= holder->mountPoint.size())) holder = &mount;
    }
    if (!holder) return std::nullopt;
    return *holder;
}

bool CleanMountFacts::isLocal(const std::string& path) {
    auto mount = holding(path, MountTable::read());
    return mount && !isNetwork(*mount);
}

}  // namespace vantry
