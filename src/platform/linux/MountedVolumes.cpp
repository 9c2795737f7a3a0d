#include "platform/MountedVolumes.h"

#include "platform/MountTable.h"
#include "platform/PlaceFitness.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace vantry {

namespace {

namespace fs = std::filesystem;
using Sources = MountedVolumes::Sources;

constexpr std::array<std::string_view, 11> kNetworkTypes{"nfs",  "nfs4",      "cifs",     "smb3",  "smbfs", "ncpfs",
                                                         "afs",  "ceph",      "glusterfs", "9p",   "davfs"};
constexpr std::array<std::string_view, 6> kNetworkFuseTypes{"fuse.sshfs",  "fuse.rclone",   "fuse.s3fs",
                                                            "fuse.davfs2", "fuse.curlftpfs", "fuse.gvfsd-fuse"};
constexpr std::array<std::string_view, 3> kUserMountTops{"/media", "/run/media", "/mnt"};

bool contains(const auto& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool isAtOrBelow(std::string_view path, std::string_view top) {
    if (top == "/") return path.starts_with('/');
    return path == top || (path.starts_with(top) && path.size() > top.size() && path[top.size()] == '/');
}

std::string under(std::string_view root, std::string_view absolutePath) {
    std::string path(root);
    while (!path.empty() && path.back() == '/') path.pop_back();
    path += absolutePath;
    return path;
}

std::string canonical(const std::string& path) {
    std::error_code error;
    auto resolved = fs::canonical(path, error);
    return error ? std::string() : resolved.string();
}

std::optional<std::string> firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

// udev writes unsafe characters of labels as \xHH.
std::string unescapeUdev(std::string_view name) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t index = 0; index < name.size(); ++index) {
        if (name[index] == '\\' && index + 3 < name.size() && name[index + 1] == 'x' && hex(name[index + 2]) >= 0 &&
            hex(name[index + 3]) >= 0) {
            out.push_back(static_cast<char>(hex(name[index + 2]) * 16 + hex(name[index + 3])));
            index += 3;
            continue;
        }
        out.push_back(name[index]);
    }
    return out;
}

// The block device's kernel name ("sda1", "dm-0"): the source resolved
// through the /dev links.
std::string deviceName(const Sources& sources, const std::string& source) {
    std::string resolved = canonical(under(sources.devRoot, source));
    return fs::path(resolved.empty() ? source : resolved).filename().string();
}

// The entry under /dev/disk/<folder> (by-uuid, by-label) that names the device.
std::optional<std::string> diskLinkNaming(const Sources& sources, std::string_view folder, const std::string& name) {
    std::error_code error;
    fs::directory_iterator entries(under(sources.devRoot, "/dev/disk/") + std::string(folder), error);
    if (error) return std::nullopt;
    std::vector<std::string> matches;
    for (const auto& entry : entries) {
        std::string target = canonical(entry.path().string());
        if (!target.empty() && fs::path(target).filename() == name) {
            matches.push_back(unescapeUdev(entry.path().filename().string()));
        }
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

// The whole disk behind a block device: a partition's parent, followed
// through the devices a mapped device (LVM, LUKS, RAID) is made of.
std::string physicalDisk(const std::string& deviceFolder, int depth = 0) {
    std::error_code error;
    std::string disk = deviceFolder;
    if (fs::exists(fs::path(disk) / "partition", error)) disk = fs::path(disk).parent_path().string();
    if (depth >= 8) return disk;
    std::vector<std::string> slaves;
    for (fs::directory_iterator entries(fs::path(disk) / "slaves", error), end; !error && entries != end;
         entries.increment(error)) {
        slaves.push_back(entries->path().string());
    }
    if (slaves.empty()) return disk;
    std::sort(slaves.begin(), slaves.end());
    std::string slave = canonical(slaves.front());
    return slave.empty() ? disk : physicalDisk(slave, depth + 1);
}

bool passesThroughUsb(const std::string& devicePath) {
    for (const auto& component : fs::path(devicePath)) {
        if (component.string().starts_with("usb")) return true;
    }
    return false;
}

// The physical disk's sysfs folder; "" when sysfs does not know the device.
std::string describeBlockDevice(const Sources& sources, const std::string& name, VolumeDescription& volume) {
    volume.uuid = diskLinkNaming(sources, "by-uuid", name);
    volume.label = diskLinkNaming(sources, "by-label", name);
    std::string folder = canonical(under(sources.sysfsRoot, "/sys/class/block/") + name);
    if (folder.empty()) return {};  // unknown to sysfs: an internal, fixed disk
    std::string disk = physicalDisk(folder);
    volume.isRemovable = firstLine(disk + "/removable") == "1";
    volume.isInternal = !passesThroughUsb(disk);
    return disk;
}

// The mount holding a path: the longest mount point at or above it.
const MountEntry* mountHolding(const std::vector<MountEntry>& table, const std::string& path) {
    if (path.empty()) return nullptr;
    std::string real = canonical(path);
    if (real.empty()) real = path;
    const MountEntry* found = nullptr;
    for (const auto& entry : table) {
        if (!isAtOrBelow(real, entry.mountPoint)) continue;
        if (!found || entry.mountPoint.size() >= found->mountPoint.size()) found = &entry;
    }
    return found;
}

bool isFuse(const MountEntry& entry) {
    return entry.fileSystemType == "fuse" || entry.fileSystemType.starts_with("fuse.");
}

bool isUserMount(std::string_view mountPoint) {
    return std::any_of(kUserMountTops.begin(), kUserMountTops.end(),
                       [&](std::string_view top) { return isAtOrBelow(mountPoint, top) && mountPoint != top; }) ||
           mountPoint == "/mnt";
}

bool isLeftOut(const MountEntry& entry) {
    static constexpr std::array<std::string_view, 5> kLeftOutTypes{"squashfs", "tmpfs", "overlay", "devtmpfs", "ramfs"};
    if (entry.mountPoint == "/boot" || entry.mountPoint == "/boot/efi") return true;
    return contains(kLeftOutTypes, entry.fileSystemType);
}

bool isVirtualBlockName(std::string_view name) {
    return name.starts_with("loop") || name.starts_with("ram") || name.starts_with("zram");
}

}  // namespace

MountedVolumes::Sources MountedVolumes::Sources::current() {
    const std::string disks = MountTable::disksRoot();
    return Sources{disks, disks, disks, homeFolder(), readingBaseNow(BaseFolder::data)};
}

bool MountedVolumes::isNetworkMount(const MountEntry& entry) {
    if (contains(kNetworkTypes, entry.fileSystemType) || contains(kNetworkFuseTypes, entry.fileSystemType)) {
        return true;
    }
    // "host:/path" or "//host/share" name a server.
    return entry.source.starts_with("//") ||
           (entry.source.find(":/") != std::string::npos && !entry.source.starts_with("/"));
}

std::vector<VolumeDescription> MountedVolumes::list(const Sources& sources) {
    const auto table = MountTable::read(sources.mountTableRoot);

    const MountEntry* homeMount = mountHolding(table, sources.home);
    // The mounts of the system's own places: their disks are never ejected.
    std::vector<const MountEntry*> systemMounts{mountHolding(table, "/"), homeMount,
                                                mountHolding(table, sources.dataHome)};

    std::vector<VolumeDescription> volumes;
    std::vector<std::string> keys;
    std::vector<std::string> disks;
    std::set<std::string> systemDisks;
    std::optional<std::string> homeKey;
    for (const auto& entry : table) {
        if (isLeftOut(entry)) continue;
        std::string key;
        bool block = entry.source.starts_with("/dev/");
        std::string name;
        if (block) {
            name = deviceName(sources, entry.source);
            if (isVirtualBlockName(name)) continue;
            key = "block:" + name;
        } else if (isFuse(entry) || isNetworkMount(entry)) {
            if (!isUserMount(entry.mountPoint)) continue;
            key = "mount:" + entry.fileSystemType + ":" + entry.source;
        } else {
            continue;
        }
        // A device mounted again (a bind mount, another subvolume) is the
        // volume of its first mount point.
        if (&entry == homeMount) homeKey = key;
        const bool system = std::find(systemMounts.begin(), systemMounts.end(), &entry) != systemMounts.end();
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            if (system && block) {
                VolumeDescription scratch;
                const std::string disk = describeBlockDevice(sources, name, scratch);
                systemDisks.insert(disk.empty() ? key : disk);
            }
            continue;
        }

        VolumeDescription volume;
        volume.mountPath = entry.mountPoint;
        volume.fileSystemType = entry.fileSystemType;
        volume.isReadOnly = entry.hasOption("ro");
        std::string disk;
        if (block) {
            disk = describeBlockDevice(sources, name, volume);
            if (disk.empty()) disk = key;
            if (system) systemDisks.insert(disk);
        } else {
            volume.isLocal = !isNetworkMount(entry);
            volume.isInternal = false;
        }
        keys.push_back(std::move(key));
        disks.push_back(std::move(disk));
        volumes.push_back(std::move(volume));
    }
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        volumes[index].holdsHome = homeKey && keys[index] == *homeKey;
        volumes[index].onSystemDisk = !disks[index].empty() && systemDisks.contains(disks[index]);
    }
    return volumes;
}

bool MountedVolumes::isUserMountPoint(std::string_view mountPoint) { return isUserMount(mountPoint); }

MountedVolumesOnChange::MountedVolumesOnChange(MountedVolumes::Sources sources) : sources_(std::move(sources)) {}

std::shared_ptr<const std::vector<VolumeDescription>> MountedVolumesOnChange::list() {
    std::lock_guard lock(mutex_);
    if (!watch_) watch_ = std::make_unique<MountTableWatch>(sources_.mountTableRoot);
    if (watch_->changed() || !volumes_ || !sources_.mountTableRoot.empty()) {
        volumes_ = std::make_shared<const std::vector<VolumeDescription>>(MountedVolumes::list(sources_));
        ++listings_;
    }
    return volumes_;
}

std::size_t MountedVolumesOnChange::listings() const {
    std::lock_guard lock(mutex_);
    return listings_;
}

}  // namespace vantry
