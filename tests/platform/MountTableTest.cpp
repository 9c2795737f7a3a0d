#include "platform/MountTable.h"

#include <gtest/gtest.h>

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

TEST(MountTableTest, ParseKeepsBackslashesThatAreNoEscape) {
    auto entries = MountTable::parse(
        "1 0 0:1 / /mnt/a\\b\\134c\\011d rw - tmpfs none rw\n"
        "2 0 0:1 / relative rw - tmpfs none rw\n"
        "3 0 0:1 / /mnt/short rw -\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mountPoint, "/mnt/a\\b\\c\td");
    EXPECT_EQ(entries[0].deviceNumber, "0:1");
}

}  // namespace
}  // namespace mountTableTest
}  // namespace vantry
