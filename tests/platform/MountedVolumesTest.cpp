#include "platform/MountedVolumes.h"

#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {
namespace mountedVolumesTest {
namespace {

// A recorded machine: an NVMe disk with an encrypted /home, a SATA disk, two
// USB disks (a stick and an enclosure), network and FUSE mounts, and the
// mounts a user would not call disks.
class MountedVolumesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("proc/self/mountinfo",
                   "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                   "23 22 259:1 / /boot/efi rw,relatime - vfat /dev/nvme0n1p1 rw\n"
                   "24 22 0:5 / /run rw,nosuid - tmpfs tmpfs rw\n"
                   "25 22 254:0 / /home rw,relatime shared:2 - ext4 /dev/mapper/cryptdata rw\n"
                   "26 25 254:0 /alice/src /home/alice/bind rw,relatime - ext4 /dev/mapper/cryptdata rw\n"
                   "27 22 7:3 / /snap/core/1 ro,nodev - squashfs /dev/loop3 ro\n"
                   "28 22 0:40 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
                   "29 22 8:1 / /data rw,relatime - ext4 /dev/sda1 rw\n"
                   "30 22 8:17 / /media/alice/USB\\040STICK ro,nosuid - vfat /dev/sdb1 ro\n"
                   "31 22 8:33 / /media/alice/Backup rw,nosuid - ext4 /dev/sdc1 rw\n"
                   "32 22 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
                   "33 22 0:51 / /run/media/alice/remote rw - fuse.sshfs alice@host:/ rw\n"
                   "34 22 0:52 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                   "35 22 0:53 / /media/alice/vault rw - fuse.gocryptfs /home/alice/.vault rw\n"
                   "36 22 0:54 / /srv/fuse rw - fuse.gocryptfs /srv/.secret rw\n"
                   "37 22 8:1 / /data-again rw,relatime - ext4 /dev/sda1 rw\n");

        for (const char* node : {"nvme0n1p1", "nvme0n1p2", "dm-0", "sda1", "sdb1", "sdc1", "loop3"}) {
            root.write(std::string("dev/") + node);
        }
        root.symlink("dev/mapper/cryptdata", "../dm-0");
        root.symlink("dev/disk/by-uuid/1111-AAAA", "../../nvme0n1p2");
        root.symlink("dev/disk/by-uuid/2222-bbbb", "../../dm-0");
        root.symlink("dev/disk/by-uuid/3333-CCCC", "../../sdb1");
        root.symlink("dev/disk/by-label/USB\\x20STICK", "../../sdb1");

        const std::string nvme = "sys/devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1";
        disk(nvme, "0", {"nvme0n1p1", "nvme0n1p2", "nvme0n1p3"});
        root.write("sys/devices/virtual/block/dm-0/dev", "254:0");
        root.symlink("sys/devices/virtual/block/dm-0/slaves/nvme0n1p3", root / (nvme + "/nvme0n1p3"));
        const std::string sata = "sys/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
        disk(sata, "0", {"sda1"});
        const std::string stick = "sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdb";
        disk(stick, "1", {"sdb1"});
        const std::string enclosure = "sys/devices/pci0000:00/0000:00:14.0/usb2/2-2/2-2:1.0/host7/block/sdc";
        disk(enclosure, "0", {"sdc1"});
        root.symlink("sys/class/block/dm-0", root / "sys/devices/virtual/block/dm-0");
        root.write("sys/devices/virtual/block/loop3/removable", "0");
        root.symlink("sys/class/block/loop3", root / "sys/devices/virtual/block/loop3");
    }

    void disk(const std::string& folder, const char* removable, std::vector<std::string> partitions) {
        root.write(folder + "/removable", std::string(removable) + "\n");
        for (const auto& partition : partitions) {
            root.write(folder + "/" + partition + "/partition", "1\n");
            root.symlink("sys/class/block/" + partition, root / (folder + "/" + partition));
        }
    }

    MountedVolumes::Sources sources(std::string home = "/home/alice", std::string dataHome = {}) const {
        return MountedVolumes::Sources{root.path(), root.path(), root.path(), std::move(home), std::move(dataHome)};
    }

    test::TempFolder root;
};

TEST_F(MountedVolumesTest, ListsEachDiskOnceWithWhatTheSystemSaysOfIt) {
    auto volumes = MountedVolumes::list(sources());
    std::vector<std::string> paths;
    for (const auto& volume : volumes) paths.push_back(volume.mountPath);
    EXPECT_EQ(paths, (std::vector<std::string>{"/", "/home", "/data", "/media/alice/USB STICK", "/media/alice/Backup",
                                               "/mnt/share", "/run/media/alice/remote", "/media/alice/vault"}));
    ASSERT_EQ(volumes.size(), 8u);

    struct Expected {
        std::optional<std::string> uuid;
        std::optional<std::string> label;
        bool holdsHome, isLocal, isInternal, isRemovable, isReadOnly;
    };
    const std::vector<Expected> expected{
        {"1111-AAAA", std::nullopt, false, true, true, false, false},
        {"2222-bbbb", std::nullopt, true, true, true, false, false},  // through the mapper to the NVMe disk
        {std::nullopt, std::nullopt, false, true, true, false, false},
        {"3333-CCCC", "USB STICK", false, true, false, true, true},
        {std::nullopt, std::nullopt, false, true, false, false, false},
        {std::nullopt, std::nullopt, false, false, false, false, false},
        {std::nullopt, std::nullopt, false, false, false, false, false},
        {std::nullopt, std::nullopt, false, true, false, false, false},
    };
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const auto& volume = volumes[index];
        const auto& want = expected[index];
        SCOPED_TRACE(volume.mountPath);
        EXPECT_EQ(volume.uuid, want.uuid);
        EXPECT_EQ(volume.label, want.label);
        EXPECT_EQ(volume.holdsHome, want.holdsHome);
        EXPECT_EQ(volume.isLocal, want.isLocal);
        EXPECT_EQ(volume.isInternal, want.isInternal);
        EXPECT_EQ(volume.isRemovable, want.isRemovable);
        EXPECT_EQ(volume.isReadOnly, want.isReadOnly);
    }
    EXPECT_EQ(volumes[5].fileSystemType, "nfs4");
}

TEST_F(MountedVolumesTest, TheStartupVolumeIsTheDiskOfTheHomeFolder) {
    auto onRoot = MountedVolumes::list(sources("/root"));
    ASSERT_FALSE(onRoot.empty());
    EXPECT_TRUE(onRoot[0].holdsHome);
    EXPECT_EQ(std::count_if(onRoot.begin(), onRoot.end(), [](const auto& v) { return v.holdsHome; }), 1);

    // A home reached through a second mount of a device is still that device's volume.
    auto bound = MountedVolumes::list(sources("/home/alice/bind/project"));
    auto home = std::find_if(bound.begin(), bound.end(), [](const auto& v) { return v.holdsHome; });
    ASSERT_NE(home, bound.end());
    EXPECT_EQ(home->mountPath, "/home");

    // A home on a file system the list leaves out makes no volume the startup one.
    auto onTmpfs = MountedVolumes::list(sources("/run/user/1000/home"));
    EXPECT_TRUE(std::none_of(onTmpfs.begin(), onTmpfs.end(), [](const auto& v) { return v.holdsHome; }));
}

TEST_F(MountedVolumesTest, DisksOfTheSystemsOwnPlacesAreMarked) {
    struct Case {
        std::string home, dataHome;
        std::vector<std::string> marked;
    };
    const std::vector<Case> cases{
        // "/" and the encrypted /home sit on the one NVMe disk.
        {"/home/alice", "", {"/", "/home"}},
        // A data folder kept on the USB enclosure makes that disk the system's too.
        {"/home/alice", "/media/alice/Backup/share", {"/", "/home", "/media/alice/Backup"}},
        // A home on the SATA disk's second mount marks that disk.
        {"/data-again/alice", "", {"/", "/home", "/data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home + " " + c.dataHome);
        std::vector<std::string> marked;
        for (const auto& volume : MountedVolumes::list(sources(c.home, c.dataHome))) {
            if (volume.onSystemDisk) marked.push_back(volume.mountPath);
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(MountedVolumesTest, NoTableNoVolumes) {
    test::TempFolder empty;
    EXPECT_TRUE(MountedVolumes::list(MountedVolumes::Sources{empty.path(), empty.path(), empty.path(), "/home"}).empty());
}

TEST(MountedVolumesLiveTest, ReadsThisMachine) {
    auto volumes = MountedVolumes::list();
    for (const auto& volume : volumes) EXPECT_TRUE(volume.mountPath.starts_with('/')) << volume.mountPath;
    EXPECT_LE(std::count_if(volumes.begin(), volumes.end(), [](const auto& v) { return v.holdsHome; }), 1);
}

TEST(MountedVolumesOnChangeTest, AnUnchangedTableIsNotListedAgain) {
    VANTRY_IN_PRIVATE_MOUNTS([]() -> std::string {
        test::SandboxChecks check;
        char folder[] = "/tmp/vantry-volumes-change-XXXXXX";
        if (!::mkdtemp(folder)) return "no folder to mount on";
        MountedVolumesOnChange volumes;
        const auto first = volumes.list();
        volumes.list();
        check(volumes.listings() == 1, "two calls over an unchanged table list it once");
        check(*first == MountedVolumes::list(), "what it keeps is the table's list");
        check(test::mountTmpfs(folder), "a tmpfs mounts");
        volumes.list();
        check(volumes.listings() == 2, "a mount lists it again");
        volumes.list();
        check(volumes.listings() == 2, "and only once");
        ::umount2(folder, MNT_DETACH);
        volumes.list();
        check(volumes.listings() == 3, "an unmount lists it again");
        ::rmdir(folder);
        return check.failures();
    });
}

TEST_F(MountedVolumesTest, ARecordedTableIsListedAtEveryCall) {
    test::TempFolder empty;
    MountedVolumesOnChange volumes(MountedVolumes::Sources{empty.path(), empty.path(), empty.path(), "/home"});
    volumes.list();
    volumes.list();
    EXPECT_EQ(volumes.listings(), 2u);
}

}  // namespace
}  // namespace mountedVolumesTest
}  // namespace vantry
