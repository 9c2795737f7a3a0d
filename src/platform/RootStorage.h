#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One block device as sysfs describes it.
struct BlockDevice {
    std::string name;          // "nvme0n1p2", "dm-0", "sda"
    std::string mapperUuid;    // dm/uuid: "CRYPT-LUKS2-…", "LVM-…"; "" for other devices
    std::string mapperName;    // dm/name: "cryptroot", "vg-root"
    bool isPartition = false;
    bool isAssembled = false;  // built from other devices (a mapping, an array)

    friend bool operator==(const BlockDevice&, const BlockDevice&) = default;
};

// What holds the root file system: the mount of "/" and the chain of block
// devices under it, the device of the mount first, then what each sits on
// (a partition's disk, a mapper's or array's members), each once. Read from
// <root>/proc/self/mountinfo and <root>/sys/class/block.
struct RootStorage {
    std::string fileSystemType;  // "ext4", "btrfs", "overlay"…
    std::string source;          // the mount's source ("/dev/mapper/vg-root")
    std::vector<BlockDevice> chain;

    // The whole disks at the bottom of the chain ("nvme0n1", "sda").
    std::vector<std::string> disks() const;
    // Whether a device of the chain is a dm-crypt mapping ("CRYPT-" uuid).
    bool encrypted() const;
    // The device of the mount when it is an LVM logical volume.
    std::optional<BlockDevice> logicalVolume() const;

    friend bool operator==(const RootStorage&, const RootStorage&) = default;
};

// Nothing when "/" is not listed; an empty chain when the mount is not on a
// block device this system lists (a network or overlay root).
std::optional<RootStorage> readRootStorage(std::string_view root = {});

// The chain below one block device by its sysfs name ("sdb1"): it first,
// then what each sits on; empty when sysfs does not list it.
std::vector<BlockDevice> readBlockChain(std::string_view root, const std::string& device);
// The whole disks at the bottom of a chain.
std::vector<std::string> disksOf(const std::vector<BlockDevice>& chain);

}  // namespace vantry
