#include "platform/MountTable.h"

#include "platform/MountTableWatch.h"
#include "platform/MountedVolumes.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace mountTableTest {
namespace {

const std::string kLaptop = std::string(VANTRY_TEST_DATA_DIR) + "/platform/mountinfo-laptop";

TEST(MountTableTest, ReadsARecordedTableWithEscapesAndOptionalFields) {
    auto entries = MountTable::read(kLaptop);
    ASSERT_EQ(entries.size(), 7u);  // the malformed line is skipped
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fileSystemType, "ext4");
    const auto& passport = entries[4];
    EXPECT_EQ(passport.mountPoint, "/media/ada/My Passport");
    EXPECT_EQ(passport.fileSystemType, "exfat");
    EXPECT_EQ(passport.source, "/dev/sdb1");
    EXPECT_TRUE(passport.hasOption("noatime"));
    EXPECT_FALSE(passport.hasOption("atime"));
    EXPECT_FALSE(entries[0].hasOption("noatime"));
    EXPECT_EQ(entries[5].fileSystemType, "fuse.sshfs");
}

TEST(MountTableTest, MountPointsLeaveOutTheRootAndRepeats) {
    auto points = MountTable::mountPointsBelowRoot(kLaptop + "/");
    std::vector<std::string> expected{"/proc", "/sys", "/boot/efi", "/media/ada/My Passport", "/home/ada/remote"};
    EXPECT_EQ(points, expected);
}

TEST(MountTableTest, AMissingTableIsEmptyAndTheLiveOneHasTheRoot) {
    EXPECT_TRUE(MountTable::read(kLaptop + "/nowhere").empty());
    auto live = MountTable::read();
    ASSERT_FALSE(live.empty());
    bool hasRoot = false;
    for (const auto& entry : live) hasRoot = hasRoot || entry.mountPoint == "/";
    EXPECT_TRUE(hasRoot);
}

// A reader given no table reads the process's disks: once they are pointed
// at a recorded tree, every such reader (the table, its watch, the volume
// list's sources) reads that tree, and "/" gives the live system back.
TEST(MountTableTest, ReadersGivenNoTableFollowTheProcesssDisks) {
    struct Restore {
        ~Restore() { MountTable::setDisksRoot("/"); }
    } restore;
    MountTable::setDisksRoot(kLaptop + "/");
    EXPECT_EQ(MountTable::disksRoot(), kLaptop);
    EXPECT_EQ(MountTable::read(), MountTable::read(kLaptop));
    EXPECT_EQ(MountTable::mountPointsBelowRoot(), MountTable::mountPointsBelowRoot(kLaptop));
    const MountTableWatch watch;
    char opened[256] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(watch.descriptor());
    ASSERT_GT(::readlink(link.c_str(), opened, sizeof opened - 1), 0);
    EXPECT_EQ(std::string(opened), kLaptop + "/proc/self/mountinfo");
    const auto sources = MountedVolumes::Sources::current();
    EXPECT_EQ(sources.mountTableRoot, kLaptop);
    EXPECT_EQ(sources.sysfsRoot, kLaptop);
    EXPECT_EQ(sources.devRoot, kLaptop);
    // A table given explicitly is read as given.
    EXPECT_TRUE(MountTable::read(kLaptop + "/nowhere").empty());

    MountTable::setDisksRoot("/");
    EXPECT_EQ(MountTable::disksRoot(), "");
    EXPECT_EQ(MountedVolumes::Sources::current().mountTableRoot, "");
}

TEST(MountTableTest, ParseKeepsBackslashesThatAreNoEscape) {
    auto entries = MountTable::parse(
        "1 0 0:1 / /mnt/a\\b\\134c\\011d rw - tmpfs none rw\n"
        "2 0 0:1 / relative rw - tmpfs none rw\n"
        "3 0 0:1 / /mnt/short rw -\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mountPoint, "/mnt/a\\b\\c\td");
    EXPECT_EQ(entries[0].deviceNumber, "0:1");
}

// A bind mount shows a folder of a file system another mount shows too:
// the path is spelled where that folder itself is. A mount whose folder no
// other mount shows (a subvolume mounted alone) is a place of its own.
TEST(MountTableTest, APathBelowABindIsSpelledWhereTheBoundFolderIs) {
    const auto mounts = MountTable::parse(
        "22 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "30 22 254:0 /home/ada/Documents/work /home/ada/.cache/tool rw - ext4 /dev/vda rw\n"
        "31 22 254:0 /home/ada/.cache/tool/inner /srv/twice rw - ext4 /dev/vda rw\n"
        "40 22 0:50 / /media/disk rw - vfat /dev/sdb1 rw\n"
        "41 22 0:50 /photos /home/ada/.cache/photos rw - vfat /dev/sdb1 rw\n"
        "50 22 0:60 /@cache /home/ada/.cache/sub rw - btrfs /dev/sdc1 rw\n"
        "60 22 254:0 /home/ada/with\\040space /home/ada/.cache/spaced rw - ext4 /dev/vda rw\n");
    ASSERT_EQ(mounts.size(), 7u);
    EXPECT_EQ(mounts[1].root, "/home/ada/Documents/work");
    EXPECT_EQ(mounts[0].root, "/");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/ada/.cache/tool", "/home/ada/Documents/work"},
        {"/home/ada/.cache/tool/thesis.tex", "/home/ada/Documents/work/thesis.tex"},
        {"/home/ada/.cache/toolbox/x", "/home/ada/.cache/toolbox/x"},  // a neighbour is no bind
        {"/srv/twice/a", "/home/ada/Documents/work/inner/a"},             // a bind of a bind
        {"/home/ada/.cache/photos/2020/a.jpg", "/media/disk/photos/2020/a.jpg"},
        {"/home/ada/.cache/sub/x", "/home/ada/.cache/sub/x"},
        {"/home/ada/.cache/spaced/x", "/home/ada/with space/x"},
        {"/home/ada/.cache/other", "/home/ada/.cache/other"},
    };
    for (const auto& c : cases) EXPECT_EQ(throughBindMounts(c.path, mounts), c.shown) << c.path;
    EXPECT_EQ(throughBindMounts("/home/ada/.cache/tool/x", {}), "/home/ada/.cache/tool/x");
}

}  // namespace
}  // namespace mountTableTest
}  // namespace vantry
