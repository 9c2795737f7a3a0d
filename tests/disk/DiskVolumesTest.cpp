#include "disk/MountedDiskVolumes.h"
#include "devices/VolumeEject.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace diskVolumesTest {
namespace {

using test::FakeCommandRunner;

VolumeDescription described(std::string mount, std::optional<std::string> label = std::nullopt) {
    VolumeDescription volume;
    volume.mountPath = std::move(mount);
    volume.label = std::move(label);
    return volume;
}

TEST(DiskVolumesTest, RolesStancesAndPickerOrder) {
    test::TempFolder folder;
    auto home = described(folder.mkdir("root"), std::string("Work"));
    home.holdsHome = true;
    home.uuid = "1111-AAAA";
    auto usb = described(folder.mkdir("Disk 10"));
    usb.isInternal = false;
    usb.isRemovable = true;
    auto nine = described(folder.mkdir("Disk 9"));
    nine.isInternal = false;
    auto share = described(folder.mkdir("share"), std::string("Aardvark"));
    share.isLocal = false;
    share.isReadOnly = true;
    auto backups = described(folder.mkdir("Backup"));
    folder.mkdir("Backup/Backups.backupdb");
    auto bundle = described(folder.mkdir("Bundles"));
    folder.mkdir("Bundles/mac.sparsebundle");
    auto readOnly = described(folder.mkdir("Card"));
    readOnly.isReadOnly = true;

    auto capacity = [](const std::string& path) -> std::optional<VolumeCapacityReading> {
        if (path.ends_with("/root")) return VolumeCapacityReading{500, VolumeFreeSpace{120, 150}};
        return std::nullopt;
    };
    auto volumes = mountedDiskVolumes({usb, share, nine, backups, home, readOnly, bundle}, capacity);

    std::vector<std::string> names;
    for (const auto& volume : volumes) names.push_back(volume.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Work", "Aardvark", "Backup", "Bundles", "Card", "Disk 9", "Disk 10"}));

    const auto& startup = volumes[0];
    EXPECT_EQ(startup.role, VolumeRole::startup);
    EXPECT_EQ(startup.id, "1111-AAAA");
    EXPECT_EQ(startup.capacityBytes, 500);
    EXPECT_EQ(startup.availableBytes, 120);
    EXPECT_EQ(startup.stance, VolumeStance::scannable());

    EXPECT_EQ(volumes[1].stance,
              VolumeStance::refused("On the network. Vantry can't tell when these files were last opened."));
    EXPECT_EQ(volumes[2].stance, VolumeStance::refused("Backups. Vantry leaves them alone."));
    EXPECT_TRUE(volumes[2].isTimeMachineDestination);
    EXPECT_TRUE(volumes[3].isTimeMachineDestination);
    EXPECT_EQ(volumes[4].stance, VolumeStance::readOnly("Read-only. Nothing to remove."));
    // No label: the mount's last component; no UUID: the mount path.
    EXPECT_EQ(volumes[5].id, nine.mountPath);
    EXPECT_EQ(volumes[5].role, VolumeRole::external);
    EXPECT_EQ(volumes[6].role, VolumeRole::removable);
    EXPECT_EQ(volumes[6].capacityBytes, 0);
}

TEST(DiskVolumesTest, HomeVolumeUsage) {
    constexpr std::int64_t gb = 1'000'000'000;
    EXPECT_EQ(volumeUsageGB(std::nullopt), (VolumeUsageGB{0, 0}));
    EXPECT_EQ(volumeUsageGB(VolumeCapacityReading{100 * gb, VolumeFreeSpace{30 * gb, std::nullopt}}),
              (VolumeUsageGB{70, 100}));
    // Used as df counts it: the 5 GB kept for root are not in use.
    EXPECT_EQ(volumeUsageGB(VolumeCapacityReading{100 * gb, VolumeFreeSpace{30 * gb, 30 * gb, 5 * gb}}),
              (VolumeUsageGB{65, 100}));
    // More available than the total reads as nothing used, never less.
    EXPECT_EQ(volumeUsageGB(VolumeCapacityReading{100 * gb, VolumeFreeSpace{120 * gb, std::nullopt}}),
              (VolumeUsageGB{0, 100}));
}

class VolumeEjectTest : public ::testing::Test {
protected:
    static DiskVolume stick(VolumeRole role = VolumeRole::removable, std::string mountPath = "/media/ada/STICK") {
        DiskVolume disk;
        disk.id = "STICK";
        disk.name = "STICK";
        disk.mountPath = std::move(mountPath);
        disk.role = role;
        return disk;
    }

    std::vector<MountEntry> mounts{{"/", "ext4", "/dev/vda1", "rw", 1},
                                   {"/media/ada/STICK", "vfat", "/dev/sdb1", "rw", 2},
                                   {"/mnt/share", "nfs", "server:/export", "rw", 3}};
    FakeCommandRunner runner;
    std::function<std::string(std::string_view)> locate = [](std::string_view name) {
        return name == "udisksctl" ? std::string("/usr/bin/udisksctl") : std::string();
    };
    const std::vector<std::string> unmount{"unmount", "--block-device", "/dev/sdb1", "--no-user-interaction"};
    const std::vector<std::string> powerOff{"power-off", "--block-device", "/dev/sdb1", "--no-user-interaction"};
};

TEST_F(VolumeEjectTest, UnmountsThenPowersOffTheBlockDevice) {
    runner.answer("/usr/bin/udisksctl", unmount, ShellResult{"Unmounted /dev/sdb1.\n", "", 0});
    runner.answer("/usr/bin/udisksctl", powerOff, ShellResult{"", "", 0});
    EXPECT_TRUE(ejectVolume(stick(), runner, locate, mounts).has_value());
    auto calls = runner.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, unmount);
    EXPECT_EQ(calls[1].arguments, powerOff);
}

// Only a drive that can be unplugged is powered off; once unmounted, a
// power-off that fails is told apart from an eject that failed.
TEST_F(VolumeEjectTest, OnlyAnExternalOrRemovableDriveIsPoweredOff) {
    const ShellResult refused{"", "Error powering off drive: Error disabling USB port: Permission denied\n", 1};
    struct Case {
        const char* what;
        VolumeRole role;
        std::optional<ShellResult> powerOffAnswer;  // none: never asked
        VolumeEjection expected;
    };
    const Case cases[] = {
        {"external", VolumeRole::external, ShellResult{"", "", 0}, {true, std::nullopt}},
        {"removable", VolumeRole::removable, ShellResult{"", "", 0}, {true, std::nullopt}},
        {"internal", VolumeRole::internalDrive, std::nullopt, {false, std::nullopt}},
        {"external, not powered off", VolumeRole::external, refused,
         {false, "that isn't permitted here"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        FakeCommandRunner recorded;
        recorded.answer("/usr/bin/udisksctl", unmount, ShellResult{"Unmounted /dev/sdb1.\n", "", 0});
        // An internal drive that were asked would refuse.
        recorded.answer("/usr/bin/udisksctl", powerOff, each.powerOffAnswer.value_or(refused));
        auto ejected = ejectVolume(stick(each.role), recorded, locate, mounts);
        ASSERT_TRUE(ejected.has_value());
        EXPECT_EQ(*ejected, each.expected);
        const auto calls = recorded.calls();
        ASSERT_EQ(calls.size(), each.powerOffAnswer ? 2u : 1u);
        EXPECT_EQ(calls.back().arguments, each.powerOffAnswer ? powerOff : unmount);
    }
}

// How udisksctl ended, in words: what it printed stays in the log.
TEST_F(VolumeEjectTest, FailuresSayHowUdisksctlEnded) {
    runner.answer("/usr/bin/udisksctl", unmount,
                  ShellResult{"", "Error unmounting /dev/sdb1: target is busy\n", 1});
    auto busy = ejectVolume(stick(VolumeRole::external), runner, locate, mounts);
    ASSERT_FALSE(busy.has_value());
    EXPECT_EQ(busy.error().reason, "udisksctl could not unmount STICK");
    EXPECT_FALSE(busy.error().timedOut);
    EXPECT_EQ(runner.calls().size(), 1u);  // never powered off

    EXPECT_FALSE(ejectVolume(stick(VolumeRole::external, "/mnt/share"), runner, locate, mounts).has_value());
    EXPECT_FALSE(ejectVolume(stick(), runner, [](std::string_view) { return std::string(); }, mounts));
    EXPECT_EQ(runner.calls().size(), 1u);
}

}  // namespace
}  // namespace diskVolumesTest
}  // namespace vantry
