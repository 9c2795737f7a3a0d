#include "privileged/SafeRemoval.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace {

namespace SR = SafeRemoval;
namespace fs = std::filesystem;

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Sets or clears the immutable flag; false where the file system or our
// privileges do not allow it.
bool setImmutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// The root is a fixed folder in the system root; paths are system paths.
class SafeRemovalTest : public ::testing::Test {
protected:
    SafeRemovalTest() : scoped_(root_.path()) { root_.mkdir("Library/Caches"); }

    bool exists(const std::string& relative) const {
        std::error_code ignored;
        return fs::symlink_status(root_ / relative, ignored).type() != fs::file_type::not_found;
    }

    test::TempFolder outside_;
    test::TempFolder root_;
    test::ScopedSystemRoot scoped_;
};

TEST(SafeRemovalComponentsTest, OnlyStrictlyBelowTheRootWithoutDots) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/a/b"), (Parts{"a", "b"}));
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Logs/a"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/../Logs"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/./a"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library"), std::nullopt);
}

TEST_F(SafeRemovalTest, OutsideTheRootOpensNothing) {
    auto before = openDescriptors();
    for (const char* path : {"/Library/Caches", "/Library/Logs/x", "/Library/Caches/../x"}) {
        auto result = SR::remove(path, "/Library/Caches");
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error(), SR::Failure(SR::OutsideRoot{})) << path;
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SafeRemovalTest, DeletesFilesAndTreesAndClosesEveryDescriptor) {
    root_.write("Library/Caches/app/a/b/c.txt", "1");
    root_.write("Library/Caches/app/top.txt", "2");
    root_.mkdir("Library/Caches/app/empty");
    root_.write("Library/Caches/file.txt", "3");
    auto before = openDescriptors();
    EXPECT_TRUE(SR::remove("/Library/Caches/app", "/Library/Caches"));
    EXPECT_TRUE(SR::remove("/Library/Caches/file.txt", "/Library/Caches"));
    EXPECT_FALSE(exists("Library/Caches/app"));
    EXPECT_FALSE(exists("Library/Caches/file.txt"));
    EXPECT_TRUE(exists("Library/Caches"));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SafeRemovalTest, LinksAreDeletedAndTheirTargetsStay) {
    outside_.write("keep/precious.txt", "data");
    root_.symlink("Library/Caches/leaf", outside_ / "keep");
    root_.mkdir("Library/Caches/tree/inner");
    root_.symlink("Library/Caches/tree/inner/to-keep", outside_ / "keep");
    root_.symlink("Library/Caches/tree/to-file", outside_ / "keep/precious.txt");

    EXPECT_TRUE(SR::remove("/Library/Caches/leaf", "/Library/Caches"));
    EXPECT_TRUE(SR::remove("/Library/Caches/tree", "/Library/Caches"));
    EXPECT_FALSE(exists("Library/Caches/leaf"));
    EXPECT_FALSE(exists("Library/Caches/tree"));
    EXPECT_TRUE(fs::exists(outside_ / "keep/precious.txt"));
}

TEST_F(SafeRemovalTest, AFolderOnTheWaySwappedForALinkStopsTheWalk) {
    outside_.write("victim/data/file.txt", "data");
    root_.symlink("Library/Caches/app", outside_ / "victim");
    auto before = openDescriptors();
    auto result = SR::remove("/Library/Caches/app/data", "/Library/Caches");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::EscapedRoot{"app"}));
    EXPECT_TRUE(fs::exists(outside_ / "victim/data/file.txt"));
    EXPECT_EQ(openDescriptors(), before);

    root_.write("Library/Caches/flat", "now a file");
    result = SR::remove("/Library/Caches/flat/data", "/Library/Caches");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::EscapedRoot{"flat"}));
}

TEST_F(SafeRemovalTest, VanishedItemsAreNotFound) {
    auto leaf = SR::remove("/Library/Caches/never", "/Library/Caches");
    ASSERT_FALSE(leaf);
    EXPECT_EQ(leaf.error(), SR::Failure(SR::NotFound{}));
    auto middle = SR::remove("/Library/Caches/gone/x", "/Library/Caches");
    ASSERT_FALSE(middle);
    EXPECT_EQ(middle.error(), SR::Failure(SR::NotFound{}));
}

TEST_F(SafeRemovalTest, AMissingRootIsDenied) {
    auto result = SR::remove("/System/Library/Caches/x", "/System/Library/Caches");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{ENOENT}));
}

TEST_F(SafeRemovalTest, DeepTreesNeedNoCallStack) {
    std::string relative = "Library/Caches/deep";
    for (int level = 0; level < 400; ++level) relative += "/d";
    root_.write(relative + "/bottom.txt", "x");
    EXPECT_TRUE(SR::remove("/Library/Caches/deep", "/Library/Caches"));
    EXPECT_FALSE(exists("Library/Caches/deep"));
}

TEST_F(SafeRemovalTest, AProtectedFileIsDeniedAndEverythingElseGoes) {
    std::string locked = root_.write("Library/Caches/app/sub/locked.txt", "x");
    root_.write("Library/Caches/app/sub/free.txt", "x");
    root_.write("Library/Caches/app/other/free.txt", "x");
    if (!setImmutable(locked, true)) GTEST_SKIP() << "the immutable flag is not available here";
    auto result = SR::remove("/Library/Caches/app", "/Library/Caches");
    setImmutable(locked, false);
    ASSERT_FALSE(result);
    // A file the system refuses is not one that "changed while the helper was working".
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{EPERM}));
    EXPECT_TRUE(exists("Library/Caches/app/sub/locked.txt"));
    EXPECT_FALSE(exists("Library/Caches/app/sub/free.txt"));
    EXPECT_FALSE(exists("Library/Caches/app/other"));

    std::string lone = root_.write("Library/Caches/lone.txt", "x");
    ASSERT_TRUE(setImmutable(lone, true));
    auto single = SR::remove("/Library/Caches/lone.txt", "/Library/Caches");
    setImmutable(lone, false);
    ASSERT_FALSE(single);
    EXPECT_EQ(single.error(), SR::Failure(SR::Denied{EPERM}));
}

// A mounted file system inside (or at) the item is never entered.
class SafeRemovalMountTest : public SafeRemovalTest {
protected:
    bool mountAt(const std::string& relative) {
        std::string target = root_.mkdir(relative);
        if (::mount("vantry-test", target.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
        mounted_.push_back(target);
        return true;
    }
    ~SafeRemovalMountTest() override {
        for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    }
    std::vector<std::string> mounted_;
};

TEST_F(SafeRemovalMountTest, TheTreeWalkStopsAtAnotherFileSystem) {
    root_.write("Library/Caches/app/local.txt", "x");
    if (!mountAt("Library/Caches/app/mounted")) GTEST_SKIP() << "cannot mount a tmpfs here";
    root_.write("Library/Caches/app/mounted/theirs.txt", "x");
    auto result = SR::remove("/Library/Caches/app", "/Library/Caches");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{EXDEV}));
    EXPECT_TRUE(exists("Library/Caches/app/mounted/theirs.txt"));
    EXPECT_FALSE(exists("Library/Caches/app/local.txt"));

    auto leaf = SR::remove("/Library/Caches/app/mounted", "/Library/Caches");
    ASSERT_FALSE(leaf);
    EXPECT_EQ(leaf.error(), SR::Failure(SR::Denied{EXDEV}));
    EXPECT_TRUE(exists("Library/Caches/app/mounted/theirs.txt"));
}

TEST_F(SafeRemovalMountTest, ABindMountOfTheSameDiskIsABoundaryToo) {
    outside_.write("shared/theirs.txt", "x");
    std::string target = root_.mkdir("Library/Caches/app/bound");
    if (::mount((outside_ / "shared").c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount here";
    }
    mounted_.push_back(target);
    auto result = SR::remove("/Library/Caches/app", "/Library/Caches");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{EXDEV}));
    EXPECT_TRUE(fs::exists(outside_ / "shared/theirs.txt"));
}

}  // namespace
}  // namespace vantry
