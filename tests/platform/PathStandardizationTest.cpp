#include "platform/FileWriteError.h"
#include "platform/MountTable.h"
#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vantry {
namespace pathStandardizationTest {
namespace {

TEST(PathStandardizationTest, OneLexicalFormForEveryCaller) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"/Users/someone/Documents/", "/Users/someone/Documents"},
        {"/Users/someone/./Documents", "/Users/someone/Documents"},
        {"//Users///someone", "/Users/someone"},
        {"/a/b/../c", "/a/c"},
        {"/a/../../..", "/"},
        {"/..", "/"},
        {"/", "/"},
        {"/.", "/"},
        {"a/./b/", "a/b"},
        {"a/../b", "a/../b"},  // a relative path keeps its ".."
        {".", "."},
        {"./", "."},
        {"", ""},
        {"~", "/h/ada"},
        {"~/", "/h/ada"},
        {"~/Library//Caches/.", "/h/ada/Library/Caches"},
        {"~bob/x", "~bob/x"},
        {"/a/~/b", "/a/~/b"},
        {"/a/...", "/a/..."},
    };
    for (const auto& c : cases) EXPECT_EQ(standardizePath(c.input, "/h/ada"), c.expected) << c.input;
    EXPECT_EQ(standardizePath("~/x"), homeFolder() + "/x");
}

TEST(PathStandardizationTest, StandardAbsolutePaths) {
    for (const char* path : {"/", "/a", "/a/b c/d", "/a/...", "/a/.b"}) EXPECT_TRUE(isStandardAbsolutePath(path)) << path;
    for (const char* path : {"", "a/b", "/a/", "/a//b", "/a/./b", "/a/../b", "/.", "~/x"}) {
        EXPECT_FALSE(isStandardAbsolutePath(path)) << path;
    }
    EXPECT_FALSE(isStandardAbsolutePath(std::string("/a\0b", 4)));
}

TEST(FileWriteErrorTest, OneErrnoMappingWithASentence) {
    using Kind = FileWriteError::Kind;
    struct Case {
        int error;
        Kind kind;
    } cases[] = {
        {ENOENT, Kind::noSuchFile},   {EACCES, Kind::noWritePermission}, {EPERM, Kind::noWritePermission},
        {EROFS, Kind::readOnlyVolume}, {EBUSY, Kind::unknown},           {EXDEV, Kind::unknown},
        {0, Kind::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(FileWriteError::fromErrno(c.error, "/x").kind, c.kind) << c.error;

    auto denied = FileWriteError::fromErrno(EACCES, "/home/ada/.cache/app/");
    EXPECT_TRUE(denied.isNoWritePermission());
    EXPECT_EQ(denied.code, EACCES);
    EXPECT_EQ(denied.systemDescription(), "Permission denied");
    EXPECT_EQ(denied.userMessage(), "You don\u2019t have permission to remove \u201Capp\u201D.");
    EXPECT_EQ(FileWriteError::fromErrno(EROFS, "/media/x/a.txt").userMessage(),
              "\u201Ca.txt\u201D is on a disk that can only be read.");
    EXPECT_EQ(FileWriteError::fromErrno(EBUSY, "/x/y").userMessage(),
              "\u201Cy\u201D couldn\u2019t be removed: it is in use.");
    auto described = FileWriteError::described("/x/y", "The item is still in place after moving to Trash.");
    EXPECT_EQ(described.kind, Kind::unknown);
    EXPECT_EQ(described.userMessage(), "The item is still in place after moving to Trash.");
    EXPECT_EQ(described.systemDescription(), "The item is still in place after moving to Trash.");
}

TEST(MountTableIdTest, EachEntryCarriesItsMountId) {
    auto entries = MountTable::parse("22 1 259:2 / / rw - ext4 /dev/x rw\n431 22 8:17 / /mnt/usb rw - vfat /dev/y rw\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mountId, 22u);
    EXPECT_EQ(entries[1].mountId, 431u);
}

}  // namespace
}  // namespace pathStandardizationTest
}  // namespace vantry
