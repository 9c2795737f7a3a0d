#include "platform/RootStorage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace rootStorageTest {
namespace {

using test::TempFolder;

// A recorded /sys/class/block: each device a folder with "dev", and the
// folders a partition, mapping or array has in sysfs.
struct BlockTree {
    TempFolder root;
    void mount(const std::string& line) { root.write("proc/self/mountinfo", line + "\n"); }
    void device(const std::string& name, const std::string& number) {
        root.write("sys/class/block/" + name + "/dev", number + "\n");
    }
    void partition(const std::string& disk, const std::string& name, const std::string& number) {
        device(name, number);
        root.write("sys/class/block/" + name + "/partition", "2\n");
        root.mkdir("sys/class/block/" + disk + "/" + name);
    }
    void mapper(const std::string& name, const std::string& number, const std::string& uuid, const std::string& mapped,
                const std::vector<std::string>& members) {
        device(name, number);
        root.write("sys/class/block/" + name + "/dm/uuid", uuid + "\n");
        root.write("sys/class/block/" + name + "/dm/name", mapped + "\n");
        for (const auto& member : members) root.mkdir("sys/class/block/" + name + "/slaves/" + member);
    }
};

TEST(RootStorageTest, TheDeviceChainUnderTheRootFileSystem) {
    // ext4 on LVM on LUKS on an NVMe partition.
    BlockTree layered;
    layered.mount("22 1 254:1 / / rw,relatime - ext4 /dev/mapper/vg-root rw");
    layered.device("nvme0n1", "259:0");
    layered.partition("nvme0n1", "nvme0n1p3", "259:3");
    layered.mapper("dm-0", "254:0", "CRYPT-LUKS2-0123abcd-luks", "nvme0n1p3_crypt", {"nvme0n1p3"});
    layered.mapper("dm-1", "254:1", "LVM-abcdefGHIJ", "vg-root", {"dm-0"});
    auto storage = readRootStorage(layered.root.path());
    ASSERT_TRUE(storage);
    std::vector<std::string> names;
    for (const auto& device : storage->chain) names.push_back(device.name);
    EXPECT_EQ(names, (std::vector<std::string>{"dm-1", "dm-0", "nvme0n1p3", "nvme0n1"}));
    EXPECT_TRUE(storage->encrypted());
    ASSERT_TRUE(storage->logicalVolume());
    EXPECT_EQ(storage->logicalVolume()->mapperName, "vg-root");
    EXPECT_EQ(storage->disks(), (std::vector<std::string>{"nvme0n1"}));

    // Btrfs mounts with an anonymous number: the source names the device.
    BlockTree btrfs;
    btrfs.mount("30 1 0:27 /@ / rw - btrfs /dev/sda2 rw,subvol=/@");
    btrfs.device("sda", "8:0");
    btrfs.partition("sda", "sda2", "8:2");
    storage = readRootStorage(btrfs.root.path());
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->fileSystemType, "btrfs");
    EXPECT_FALSE(storage->encrypted());
    EXPECT_FALSE(storage->logicalVolume());
    EXPECT_EQ(storage->disks(), (std::vector<std::string>{"sda"}));

    // An overlay root (a container) sits on no block device.
    BlockTree overlay;
    overlay.mount("500 400 0:52 / / rw - overlay overlay rw,lowerdir=/a");
    storage = readRootStorage(overlay.root.path());
    ASSERT_TRUE(storage);
    EXPECT_TRUE(storage->chain.empty());

    TempFolder empty;
    EXPECT_FALSE(readRootStorage(empty.path()));
}

}  // namespace
}  // namespace rootStorageTest
}  // namespace vantry
