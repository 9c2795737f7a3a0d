#include "privileged/SafeRemoval.h"

#include "platform/ProtectedIdentities.h"
#include "support/MountSandbox.h"
#include "support/ReachableTemporaryFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace vantry {
namespace safeRemovalTest {
namespace {

namespace SR = SafeRemoval;
namespace fs = std::filesystem;

// The descent takes a target made at the door, here just before the act.
auto removeTarget(const std::string& path, const SR::Start& start) {
    // Resolving and acting happen in one go, so a link already on the path is resolved into the
    // target. A test that needs a swap between the two steps has to call resolve itself and pass
    // the result to SR::remove.
    return SR::remove(RemovalTarget::resolve(path, nullptr), start);
}
auto descendTarget(const std::string& path, const SR::Start& start) {
    return SR::descend(RemovalTarget::resolve(path, nullptr), start);
}
// On success the caller gets a plain descriptor and has to close it.
auto openTarget(const std::string& path, const SR::Start& start) {
    return SR::openDirectory(RemovalTarget::resolve(path, nullptr), start);
}

// The iterator's own descriptor is listed too, but equally in each call, so two counts can be
// compared while neither is the exact number in use.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Sets or clears the immutable flag; false where the file system or our
// privileges do not allow it.
bool setImmutable(const std::string& path, bool on) {
    // O_NONBLOCK keeps the open from waiting should the path name a pipe.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first because the set call replaces the whole word; only the
    // immutable bit may change.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// The root is a fixed folder in a temporary tree; paths are real paths.
class SafeRemovalTest : public ::testing::Test {
protected:
    // The root folder has to exist before a test starts, since a missing root is a failure of its
    // own (see AMissingRootIsDenied).
    SafeRemovalTest() { root_.mkdir("Library/Caches"); }

    std::string at(const std::string& relative) const { return root_ / relative; }
    SR::Start caches() const { return SR::Start{at("Library/Caches")}; }
    // Looks at the entry itself and not at what a link leads to, so a dangling link still exists.
    // An error other than "not found" also counts as existing, so a removal is not taken as done
    // merely because the look failed.
    bool exists(const std::string& relative) const {
        std::error_code ignored;
        return fs::symlink_status(root_ / relative, ignored).type() != fs::file_type::not_found;
    }
    // Success is turned into NotFound so that two failures can be compared in one expression. Use
    // it only where another failure is expected: with NotFound as the expected value, a successful
    // removal would pass as well.
    static SR::Failure failureOf(const std::expected<void, SR::Failure>& result) {
        return result ? SR::Failure(SR::NotFound{}) : result.error();
    }

    // Holds what links and bind mounts lead to; the tests check that it survives. It is separate
    // from root_, so nothing in it is below a root the walk is given.
    test::TempFolder outside_;
    test::TempFolder root_;
};

// Works on the text of the paths alone. The parts come back in order from the root down, and a
// path equal to the root has no parts to give, so it yields nullopt and not an empty list.
TEST(SafeRemovalComponentsTest, OnlyStrictlyBelowTheRootWithoutDots) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/a/b"), (Parts{"a", "b"}));
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Logs/a"), std::nullopt);
    // Dots are refused and not folded away: "/Library/Caches/./a" would still be below the root,
    // yet it gets nullopt as well.
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/../Logs"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library/Caches/./a"), std::nullopt);
    EXPECT_EQ(SR::relativeComponents("/Library/Caches", "/Library"), std::nullopt);
    // The root "/" already ends in the separator, so the first part must not lose a letter or come
    // out empty.
    EXPECT_EQ(SR::relativeComponents("/", "/mnt/disk"), (Parts{"mnt", "disk"}));
}

TEST_F(SafeRemovalTest, OutsideTheRootOpensNothing) {
    auto before = openDescriptors();
    // Three ways to be outside: the root itself, a folder beside it, and a path that climbs out by
    // dots.
    for (const auto& path : {at("Library/Caches"), at("Library/Logs/x"), at("Library/Caches/../x")}) {
        auto result = removeTarget(path, caches());
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error(), SR::Failure(SR::OutsideRoot{})) << path;
    }
    // A top that is not below its root, or an item beside the top.
    SR::Start beside{at("Library/Caches"), at("Library/Logs")};
    EXPECT_EQ(failureOf(removeTarget(at("Library/Logs/x"), beside)), SR::Failure(SR::OutsideRoot{}));
    // Here the top is properly below the root and the item is below the root too, but beside the
    // top. Being below the root is not enough.
    SR::Start deeper{at("Library"), at("Library/Caches")};
    EXPECT_EQ(failureOf(removeTarget(at("Library/Logs/x"), deeper)), SR::Failure(SR::OutsideRoot{}));
    EXPECT_EQ(openDescriptors(), before);
}

// The tree mixes nested folders, an empty folder and a file next to folders, so the walk must go
// down, come back up and go on with the siblings. The root folder itself has to remain.
TEST_F(SafeRemovalTest, DeletesFilesAndTreesAndClosesEveryDescriptor) {
    root_.write("Library/Caches/app/a/b/c.txt", "1");
    root_.write("Library/Caches/app/top.txt", "2");
    root_.mkdir("Library/Caches/app/empty");
    root_.write("Library/Caches/file.txt", "3");
    auto before = openDescriptors();
    EXPECT_TRUE(removeTarget(at("Library/Caches/app"), caches()));
    EXPECT_TRUE(removeTarget(at("Library/Caches/file.txt"), caches()));
    EXPECT_FALSE(exists("Library/Caches/app"));
    EXPECT_FALSE(exists("Library/Caches/file.txt"));
    EXPECT_TRUE(exists("Library/Caches"));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SafeRemovalTest, ATopBelowTheRootIsReachedWithoutFollowingLinks) {
    root_.write("Users/ann/Library/Caches/x/file", "1");
    // The first path is the root and the second the top: the item must be below the top, and the
    // walk goes from "Users" through "ann" to reach it.
    SR::Start home{at("Users"), at("Users/ann")};
    EXPECT_TRUE(removeTarget(at("Users/ann/Library/Caches/x"), home));
    EXPECT_FALSE(exists("Users/ann/Library/Caches/x"));

    // The top swapped for a link after the door made the target.
    outside_.write("victim/Library/Caches/y/file", "keep");
    root_.write("Users/bob/Library/Caches/y/file", "bob's");
    // Resolved while "bob" is still a real folder, so the target keeps the name below Users/bob.
    // The order matters: resolved after the swap, it would point into outside_ and test something
    // else, as the second check below does.
    const RemovalTarget made = RemovalTarget::resolve(at("Users/bob/Library/Caches/y"), nullptr);
    // Renamed and not deleted, so the test can also check that bob's own file was left alone.
    fs::rename(at("Users/bob"), at("Users/bob.real"));
    root_.symlink("Users/bob", outside_ / "victim");
    SR::Start linked{at("Users"), at("Users/bob")};
    auto before = openDescriptors();
    // The failure carries the name of the part where the walk stopped, here the top itself and not
    // a folder below it.
    EXPECT_EQ(failureOf(SR::remove(made, linked)), SR::Failure(SR::EscapedRoot{"bob"}));
    // Made with the link in place, the target is where the link leads,
    // which is not below the top.
    EXPECT_EQ(failureOf(removeTarget(at("Users/bob/Library/Caches/y"), linked)), SR::Failure(SR::OutsideRoot{}));
    EXPECT_TRUE(fs::exists(outside_ / "victim/Library/Caches/y/file"));
    EXPECT_TRUE(exists("Users/bob.real/Library/Caches/y/file"));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SafeRemovalTest, ADescentShowsTheItemBeforeItIsRemoved) {
    root_.write("Library/Caches/app/item", "1");
    auto before = openDescriptors();
    {
        // The descent holds its folder open, so it lives in a block of its own: the descriptor
        // count after the block is only equal once the descent has been destroyed.
        auto descent = descendTarget(at("Library/Caches/app/item"), caches());
        ASSERT_TRUE(descent);
        EXPECT_EQ(descent->name(), "item");
        struct stat facts {};
        // The pair of folder descriptor and bare name lets a caller look at the item in the very
        // folder the removal will use, without walking the path a second time. The flag keeps the
        // look on the item itself should it be a link.
        ASSERT_EQ(::fstatat(descent->directory(), descent->name().c_str(), &facts, AT_SYMLINK_NOFOLLOW), 0);
        EXPECT_TRUE(S_ISREG(facts.st_mode));
        EXPECT_TRUE(descent->removeItem());
        // A second removal through the same descent finds the name gone and says so; it does not
        // repeat the first success.
        auto again = descent->removeItem();
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error(), SR::Failure(SR::NotFound{}));
    }
    EXPECT_FALSE(exists("Library/Caches/app/item"));
    EXPECT_EQ(openDescriptors(), before);

    // Opening the root itself is allowed, although removing it is refused as outside the root. The
    // folder above it is outside for both.
    auto folder = openTarget(at("Library/Caches"), caches());
    ASSERT_TRUE(folder);
    ::close(*folder);
    EXPECT_EQ(openTarget(at("Library"), caches()).error(), SR::Failure(SR::OutsideRoot{}));
    root_.write("Library/Caches/flat", "x");
    // A plain file where a folder is asked for gives the same failure as a link would, with the
    // file's name in it.
    EXPECT_EQ(openTarget(at("Library/Caches/flat"), caches()).error(), SR::Failure(SR::EscapedRoot{"flat"}));
    EXPECT_EQ(openDescriptors(), before);
}

// The protected folders a target carries are checked at the folders the
// walk holds, whatever name led there: a folder protected at or below stops
// the walk through it, one protected only itself stops only its own removal,
// and a browser profile's own caches still go.
TEST_F(SafeRemovalTest, AFolderTheTargetProtectsStopsTheDescent) {
    // One protected folder and one item to remove per case. With "below" set, protection reaches
    // what is inside; without it, only the folder itself is kept. So "keep/x" goes when below is
    // false, while "keep" is refused either way.
    struct Case {
        const char* name;
        const char* protectedFolder;  // below Library/Caches
        bool below;
        bool profile;        // the folder is a profile whose "Cache" folders may go
        const char* item;    // below Library/Caches
        bool refused;
    };
    const Case cases[] = {
        {"inside a folder protected at or below", "keep", true, false, "keep/a/x", true},
        {"the folder protected at or below", "keep", true, false, "keep", true},
        {"inside a folder protected only itself", "keep", false, false, "keep/x", false},
        {"the folder protected only itself", "keep", false, false, "keep", true},
        {"a profile's own cache", "keep", true, true, "keep/Cache/x", false},
        {"beside a profile's cache", "keep", true, true, "keep/Other/x", true},
        {"a folder not protected", "keep", true, false, "other/x", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Each round starts from the full set of files, because a case that is not refused has
        // deleted some of them.
        root_.write("Library/Caches/keep/a/x", "1");
        root_.write("Library/Caches/keep/x", "1");
        root_.write("Library/Caches/keep/Cache/x", "1");
        root_.write("Library/Caches/keep/Other/x", "1");
        root_.write("Library/Caches/other/x", "1");
        const std::string folder = at(std::string("Library/Caches/") + item.protectedFolder);
        struct stat info {};
        // The protection is registered under device and inode number. The folder is made anew in
        // each round, so its numbers have to be read again here.
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        // The list with "Cache" is the exception inside a protected profile: "keep/Cache/x" may
        // go, while "keep/Other/x" gives Protected with "keep".
        ProtectedHomeFolder profile{folder, {folder}, {"Cache"}};
        auto identities = std::make_shared<ProtectedIdentities>();
        identities->protect(info.st_dev, info.st_ino, folder, item.protectedFolder, item.below,
                            item.profile ? &profile : nullptr);

        RemovalTarget target = RemovalTarget::resolve(at(std::string("Library/Caches/") + item.item), nullptr);
        // The target was resolved without a table of identities, so the test attaches its own
        // before the walk starts.
        target.protectedIdentities = identities;
        auto result = SR::remove(target, caches());
        if (item.refused) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), SR::Failure(SR::Protected{item.protectedFolder}));
            EXPECT_TRUE(exists(std::string("Library/Caches/") + item.item));
        } else {
            EXPECT_TRUE(result);
            EXPECT_FALSE(exists(std::string("Library/Caches/") + item.item));
        }
        fs::remove_all(at("Library/Caches/keep"));
        fs::remove_all(at("Library/Caches/other"));
    }
}

// Links are tried as the item itself and inside a tree, to a folder and to a file. Each must be
// unlinked as an entry; a walk that entered "to-keep" would delete precious.txt.
TEST_F(SafeRemovalTest, LinksAreDeletedAndTheirTargetsStay) {
    outside_.write("keep/precious.txt", "data");
    root_.symlink("Library/Caches/leaf", outside_ / "keep");
    root_.mkdir("Library/Caches/tree/inner");
    root_.symlink("Library/Caches/tree/inner/to-keep", outside_ / "keep");
    root_.symlink("Library/Caches/tree/to-file", outside_ / "keep/precious.txt");

    EXPECT_TRUE(removeTarget(at("Library/Caches/leaf"), caches()));
    EXPECT_TRUE(removeTarget(at("Library/Caches/tree"), caches()));
    EXPECT_FALSE(exists("Library/Caches/leaf"));
    EXPECT_FALSE(exists("Library/Caches/tree"));
    EXPECT_TRUE(fs::exists(outside_ / "keep/precious.txt"));
}

TEST_F(SafeRemovalTest, AFolderOnTheWaySwappedForALinkStopsTheWalk) {
    outside_.write("victim/data/file.txt", "data");
    root_.write("Library/Caches/app/data/file.txt", "cache");
    // The target is made while "app" is a real folder. The link put in its place leads to a folder
    // that also has data/file.txt, so a walk that followed it would find something to delete there
    // instead of failing by chance.
    const RemovalTarget made = RemovalTarget::resolve(at("Library/Caches/app/data"), nullptr);
    fs::remove_all(at("Library/Caches/app"));
    root_.symlink("Library/Caches/app", outside_ / "victim");
    auto before = openDescriptors();
    auto result = SR::remove(made, caches());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::EscapedRoot{"app"}));
    EXPECT_TRUE(fs::exists(outside_ / "victim/data/file.txt"));
    EXPECT_EQ(openDescriptors(), before);

    // A file in the middle of the path stops the walk like a link does, and is not reported as a
    // missing item.
    root_.write("Library/Caches/flat", "now a file");
    result = removeTarget(at("Library/Caches/flat/data"), caches());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::EscapedRoot{"flat"}));
}

// A missing item and a missing folder on the way to it give the same answer: there is nothing left
// to remove.
TEST_F(SafeRemovalTest, VanishedItemsAreNotFound) {
    auto leaf = removeTarget(at("Library/Caches/never"), caches());
    ASSERT_FALSE(leaf);
    EXPECT_EQ(leaf.error(), SR::Failure(SR::NotFound{}));
    auto middle = removeTarget(at("Library/Caches/gone/x"), caches());
    ASSERT_FALSE(middle);
    EXPECT_EQ(middle.error(), SR::Failure(SR::NotFound{}));
}

// A missing root must not read as NotFound, or a caller could take a wrong start for an item that
// is already gone. The system's ENOENT is kept inside Denied.
TEST_F(SafeRemovalTest, AMissingRootIsDenied) {
    auto result = removeTarget(at("System/Library/Caches/x"), SR::Start{at("System/Library/Caches")});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{ENOENT}));
}

// A folder the user may pass through but not list (a home's parent of mode
// 0711) holds the way to what is theirs: the walk passes it, a link swapped
// in below it still stops the walk. Run as another user, since root reads
// every folder.
TEST(SafeRemovalPassThroughTest, AFolderThatMayOnlyBePassedThroughIsStillAWay) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder another user may pass through but not list";
    constexpr uid_t kNobody = 65534;
    const test::ReachableTemporaryFolder reachable;
    ASSERT_TRUE(reachable.made());
    const fs::path top = reachable.path();
    const fs::path homes = top / "homes";
    const fs::path ann = homes / "ann";
    fs::create_directories(ann / "tree");
    fs::create_directories(ann / "real");
    std::ofstream(ann / "notes.txt") << "x";
    std::ofstream(ann / "tree/leaf.txt") << "x";
    std::ofstream(ann / "real/x") << "x";
    fs::create_directories(ann / "swapped");
    std::ofstream(ann / "swapped/x") << "x";
    fs::create_directory_symlink("real", ann / "link");
    // Made at the door while "swapped" was a folder, then swapped for a link.
    const RemovalTarget swapped = RemovalTarget::resolve((homes / "ann/swapped/x").string(), nullptr);
    fs::rename(ann / "swapped", ann / "was-swapped");
    fs::create_directory_symlink("real", ann / "swapped");
    // lchown changes the links themselves and not what they point to. The other user needs to own
    // the folders, since deleting an entry takes write permission on the folder that holds it. The
    // iterator does not return "ann" itself, so that follows separately.
    for (const auto& entry : fs::recursive_directory_iterator(ann))
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::lchown(ann.c_str(), kNobody, kNobody), 0);
    ::chmod(top.c_str(), 0711);
    ::chmod(homes.c_str(), 0711);
    ::chmod(ann.c_str(), 0700);

    // The values double as exit codes of the child process, the only thing it hands back to the
    // test.
    enum Outcome { removed = 0, escaped = 1, denied = 2, other = 3 };
    // The order matters: "swapped" and "link" both lead to real/x. The refused case comes first
    // and checks that real/x is still there; the last case then removes it.
    const struct {
        const char* item;
        Outcome want;
    } cases[] = {
        {"ann/notes.txt", removed},
        {"ann/tree", removed},
        {"ann/swapped/x", escaped},
        {"ann/link/x", removed},  // a link there at the door leads the target inside
    };
    for (const auto& c : cases) {
        const std::string item = (homes / c.item).string();
        // Giving up root cannot be undone in a process, so each case does it in a child, and the
        // parent keeps the rights to look at the result.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group. The child leaves by _exit, so it does not run the test framework's ending
            // or delete the temporary tree it shares with the parent.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(other);
            auto result = c.want == escaped ? SR::remove(swapped, SR::Start{homes.string()})
                                            : removeTarget(item, SR::Start{homes.string()});
            if (result) ::_exit(removed);
            if (std::holds_alternative<SR::EscapedRoot>(result.error())) ::_exit(escaped);
            ::_exit(std::holds_alternative<SR::Denied>(result.error()) ? denied : other);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to compare, so that is ruled out first.
        ASSERT_TRUE(WIFEXITED(status)) << c.item;
        EXPECT_EQ(WEXITSTATUS(status), c.want) << c.item;
        std::error_code ignored;
        EXPECT_EQ(fs::symlink_status(item, ignored).type() != fs::file_type::not_found, c.want != removed) << c.item;
    }
}

TEST_F(SafeRemovalTest, DeepTreesNeedNoCallStack) {
    std::string relative = "Library/Caches/deep";
    // 400 levels of "/d" add 800 characters, still short enough for one path name, so the tree can
    // be written in one call while the walk has to go down and back up through all of it.
    for (int level = 0; level < 400; ++level) relative += "/d";
    root_.write(relative + "/bottom.txt", "x");
    EXPECT_TRUE(removeTarget(at("Library/Caches/deep"), caches()));
    EXPECT_FALSE(exists("Library/Caches/deep"));
}

TEST_F(SafeRemovalTest, AProtectedFileIsDeniedAndEverythingElseGoes) {
    std::string locked = root_.write("Library/Caches/app/sub/locked.txt", "x");
    root_.write("Library/Caches/app/sub/free.txt", "x");
    root_.write("Library/Caches/app/other/free.txt", "x");
    // Setting the flag needs both the privilege and a file system that supports it; without them
    // the file would simply be deleted and the test would prove nothing.
    if (!setImmutable(locked, true)) GTEST_SKIP() << "the immutable flag is not available here";
    auto result = removeTarget(at("Library/Caches/app"), caches());
    // Cleared before the first assertion, because a failed ASSERT leaves the test at once and the
    // locked file would then block the cleanup of the temporary folder.
    setImmutable(locked, false);
    ASSERT_FALSE(result);
    // A file the system refuses is not one that "changed while the helper was working".
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{EPERM}));
    // A refusal does not end the walk: locked.txt stays, while its neighbour free.txt and the
    // whole folder "other" are gone. "sub" and "app" stay only because they are not empty, yet the
    // result names the cause, EPERM, and not ENOTEMPTY.
    EXPECT_TRUE(exists("Library/Caches/app/sub/locked.txt"));
    EXPECT_FALSE(exists("Library/Caches/app/sub/free.txt"));
    EXPECT_FALSE(exists("Library/Caches/app/other"));

    std::string lone = root_.write("Library/Caches/lone.txt", "x");
    ASSERT_TRUE(setImmutable(lone, true));
    auto single = removeTarget(at("Library/Caches/lone.txt"), caches());
    setImmutable(lone, false);
    ASSERT_FALSE(single);
    EXPECT_EQ(single.error(), SR::Failure(SR::Denied{EPERM}));
}

// Another file system, inside the item or on the way to it, is never entered;
// a top that is a mount of its own is where the walk belongs.
TEST_F(SafeRemovalTest, TheTreeWalkStopsAtAnotherFileSystem) {
    root_.write("Library/Caches/app/local.txt", "x");
    std::string mounted = root_.mkdir("Library/Caches/app/mounted");
    // The lambda reports through the string it returns: either why the mount could not be made, or
    // the failures its checks gathered.
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::mountTmpfs(mounted)) return std::string("cannot mount a tmpfs");
        // Written after the mount, so the file is on the tmpfs. Written earlier, it would be
        // hidden under the mount and the check for it would mean nothing.
        root_.write("Library/Caches/app/mounted/theirs.txt", "x");
        check(failureOf(removeTarget(at("Library/Caches/app"), caches())) == SR::Failure(SR::Denied{EXDEV}),
              "the tree walk entered the mount");
        check(exists("Library/Caches/app/mounted/theirs.txt"), "the mounted file was removed");
        check(!exists("Library/Caches/app/local.txt"), "the rest of the tree stayed");
        // Now the mount point is the item itself and not a folder found inside it; it is refused
        // in the same way.
        check(failureOf(removeTarget(at("Library/Caches/app/mounted"), caches())) == SR::Failure(SR::Denied{EXDEV}),
              "a mount point as the item was entered");
        check(exists("Library/Caches/app/mounted/theirs.txt"), "the mount point's contents were removed");
        return check.failures();
    });
}

// A bind mount keeps the device number of its source, so with both folders on one disk a
// comparison of device numbers would see no boundary. The walk has to notice the mount itself.
TEST_F(SafeRemovalTest, ABindMountOfTheSameDiskIsABoundaryToo) {
    outside_.write("shared/theirs.txt", "x");
    std::string target = root_.mkdir("Library/Caches/app/bound");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::bindMount(outside_ / "shared", target)) return std::string("cannot bind-mount");
        check(failureOf(removeTarget(at("Library/Caches/app"), caches())) == SR::Failure(SR::Denied{EXDEV}),
              "the tree walk entered the bind mount");
        check(fs::exists(outside_ / "shared/theirs.txt"), "the bound file was removed");
        return check.failures();
    });
}

// The mount lies above the item here, so the walk has to stop before it reaches the item. A file,
// a folder and a folder to be opened are all tried, since each ends the walk differently.
TEST_F(SafeRemovalTest, AnItemReachedThroughAMountOnTheWayIsNotRemoved) {
    outside_.write("Documents/report.pdf", "mine");
    outside_.mkdir("Documents/folder/inner");
    std::string target = root_.mkdir("Library/Caches/vol/bind");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::bindMount(outside_ / "Documents", target)) return std::string("cannot bind-mount");
        auto before = openDescriptors();
        check(failureOf(removeTarget(at("Library/Caches/vol/bind/report.pdf"), caches())) ==
                  SR::Failure(SR::Denied{EXDEV}),
              "a file behind a bind mount was not denied");
        check(failureOf(removeTarget(at("Library/Caches/vol/bind/folder/inner"), caches())) ==
                  SR::Failure(SR::Denied{EXDEV}),
              "a folder behind a bind mount was not denied");
        check(openTarget(at("Library/Caches/vol/bind/folder"), caches()).error() ==
                  SR::Failure(SR::Denied{EXDEV}),
              "a folder behind a bind mount was opened");
        check(openDescriptors() == before, "descriptors were left open");
        check(fs::exists(outside_ / "Documents/report.pdf"), "the real document was removed");
        check(fs::exists(outside_ / "Documents/folder/inner"), "the real folder was removed");
        return check.failures();
    });
}

TEST_F(SafeRemovalTest, ATopThatIsAMountOfItsOwnIsAccepted) {
    std::string home = root_.mkdir("home/ann");
    std::string plain = root_.mkdir("media/plain");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::mountTmpfs(home)) return std::string("cannot mount a tmpfs");
        // These files are written after the mount for "home/ann" to hold them; the ones under
        // "media/plain" stay on the ordinary disk.
        root_.write("home/ann/.cache/app/file", "x");
        root_.write("home/ann/.cache/other/file", "x");
        root_.write("media/plain/.Trash-0/files/x", "x");
        // The home as the root, and as the top below a fixed root.
        check(bool(removeTarget(at("home/ann/.cache/app"), SR::Start{home})), "a home on its own mount as the root");
        // The step from the root "home" to the top "home/ann" crosses onto the tmpfs and is
        // allowed. Below the top, a further mount is a boundary, as the tests above show.
        check(bool(removeTarget(at("home/ann/.cache/other"), SR::Start{at("home"), home})),
              "a home on its own mount as the top");
        check(!exists("home/ann/.cache/app") && !exists("home/ann/.cache/other"), "the items stayed");
        // A disk's top must be a mount point when the rule says so.
        SR::Start disk{at(""), home, SR::MountRule::topIsMountPoint};
        root_.write("home/ann/.Trash-0/files/y", "x");
        check(bool(removeTarget(at("home/ann/.Trash-0/files/y"), disk)), "a mount point top was refused");
        // "plain" is an ordinary folder with the same layout as the disk above, so only the mount
        // rule can tell them apart. The failure names the top, not the item.
        SR::Start notDisk{at(""), plain, SR::MountRule::topIsMountPoint};
        check(failureOf(removeTarget(at("media/plain/.Trash-0/files/x"), notDisk)) ==
                  SR::Failure(SR::EscapedRoot{"plain"}),
              "a top that is no mount point was accepted as a disk");
        check(exists("media/plain/.Trash-0/files/x"), "the item below a fake disk was removed");
        return check.failures();
    });
}

}  // namespace
}  // namespace safeRemovalTest
}  // namespace vantry

// Another process at work in a folder while it is deleted, at the exact moments
// that matter: this test binary's unlinkat stands in front of the system's, so
// a test can act between the walk's steps.
namespace vantry::safeRemovalTest {

std::function<int(int, const char*, int)> unlinkatStandIn;

// Uses the raw system call, because calling unlinkat by name would come back to the function below
// and loop. As with the library's own, failure is -1 with errno set.
int systemUnlinkat(int directory, const char* name, int flags) {
    return static_cast<int>(::syscall(SYS_unlinkat, directory, name, flags));
}

}  // namespace vantry::safeRemovalTest

extern "C" int unlinkat(int directory, const char* name, int flags) noexcept {
    if (vantry::safeRemovalTest::unlinkatStandIn) return vantry::safeRemovalTest::unlinkatStandIn(directory, name, flags);
    return vantry::safeRemovalTest::systemUnlinkat(directory, name, flags);
}

namespace vantry {
namespace safeRemovalTest {
namespace {


class SafeRemovalRaceTest : public SafeRemovalTest {
protected:
    ~SafeRemovalRaceTest() override { unlinkatStandIn = nullptr; }
};

// An entry someone else removed first is no failure of the walk; an entry
// someone adds keeps the folder, and a folder that stays is never "gone".
TEST_F(SafeRemovalRaceTest, AFolderSomeoneKeepsFillingIsNeverReportedGone) {
    root_.write("Library/Caches/app/a", "1");
    root_.write("Library/Caches/app/b", "2");
    // For "a" and "b" the file is removed first and the walk's own call then fails with ENOENT,
    // which it must accept. When "app" itself is to go, "late" is written just before, so the call
    // fails with ENOTEMPTY. A further attempt would find "late" written again, so the walk has to
    // give up at some point.
    unlinkatStandIn = [&](int directory, const char* name, int flags) {
        std::string_view entry = name;
        if ((entry == "a" || entry == "b") && flags == 0) {
            systemUnlinkat(directory, name, 0);  // the other process was first
        } else if (entry == "app" && flags == AT_REMOVEDIR) {
            root_.write("Library/Caches/app/late", "3");  // and wrote one more
        }
        return systemUnlinkat(directory, name, flags);
    };
    auto result = removeTarget(at("Library/Caches/app"), caches());
    // Taken out as soon as the walk is done, so the checks and the next setup run against the
    // plain system.
    unlinkatStandIn = nullptr;
    ASSERT_TRUE(exists("Library/Caches/app/late"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SR::Failure(SR::Denied{ENOTEMPTY}));

    // Entries taken by someone else do not keep a folder that could go.
    root_.write("Library/Caches/app2/a", "1");
    // The same race without a late entry: the lost file alone must not turn the removal of the
    // folder into a failure.
    unlinkatStandIn = [](int directory, const char* name, int flags) {
        if (std::string_view(name) == "a" && flags == 0) systemUnlinkat(directory, name, 0);
        return systemUnlinkat(directory, name, flags);
    };
    EXPECT_TRUE(removeTarget(at("Library/Caches/app2"), caches()));
    EXPECT_FALSE(exists("Library/Caches/app2"));
}

// A folder that vanishes between the unlink that finds it a folder and the
// open of it is gone, not refused.
TEST_F(SafeRemovalRaceTest, AFolderThatVanishesOnTheWayIsNotFound) {
    root_.write("Library/Caches/app/inner/file", "1");
    root_.write("Library/Caches/tree/sub/file", "1");
    std::string removedBySomeoneElse;
    // The system call runs first, and the folder is taken away only after it answered EISDIR,
    // Linux's reply to unlinking a folder. That is the moment when the walk knows it has a folder
    // but has not yet opened it.
    unlinkatStandIn = [&](int directory, const char* name, int flags) {
        int result = systemUnlinkat(directory, name, flags);
        // remove_all may change errno, so it is saved and put back; the walk must still see EISDIR
        // to go on to the open.
        int error = errno;
        if (result != 0 && error == EISDIR && std::string_view(name) == removedBySomeoneElse) {
            std::error_code ignored;
            // The name may be the item itself, "app", or a folder in the tree, "sub", so both
            // places are tried; the one that does not exist is simply passed over.
            fs::remove_all(root_ / ("Library/Caches/" + removedBySomeoneElse), ignored);
            fs::remove_all(root_ / ("Library/Caches/tree/" + removedBySomeoneElse), ignored);
        }
        errno = error;
        return result;
    };
    removedBySomeoneElse = "app";
    auto vanished = removeTarget(at("Library/Caches/app"), caches());
    ASSERT_FALSE(vanished);
    EXPECT_EQ(vanished.error(), SR::Failure(SR::NotFound{}));
    removedBySomeoneElse = "sub";
    // The same loss one level down is a success: "sub" was to be deleted anyway, and "tree" can
    // still go. Only when the item itself vanishes is the answer NotFound.
    EXPECT_TRUE(removeTarget(at("Library/Caches/tree"), caches()));
    unlinkatStandIn = nullptr;
    EXPECT_FALSE(exists("Library/Caches/tree"));
}

}  // namespace
}  // namespace safeRemovalTest
}  // namespace vantry
