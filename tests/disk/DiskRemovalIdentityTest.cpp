#include "disk/DiskRemover.h"
#include "disk/DiskTestSupport.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace diskRemovalIdentityTest {
namespace {

using test::TempFolder;
using test::exists;

// Writes over the file's bytes without replacing it: same inode, new time.
void rewriteInPlace(const std::string& path, std::string_view contents) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    ::close(fd);
}

// A home with a cache folder, its place table and funnel, as the disk pages
// remove from.
class DiskRemovalIdentityTest : public ::testing::Test, protected test::FixtureHome {
protected:
    DiskRemovalIdentityTest() : funnel(DisposalFunnel::Context::forPlaces(places)) {}

    // Every item of a walk of the folder, by path.
    std::vector<FileCandidate> walk(const std::string& root) {
        std::vector<FileCandidate> found;
        for (const auto& item : FileInventory::files(root, DiskCategoryID::other, 256, {}).items) {
            found.push_back(item.candidate);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
        return found;
    }

    RemovalProgress remove(const std::vector<FileCandidate>& items) {
        DiskRemover remover;
        return remover.removeUnrecorded(items, {}, funnel);
    }

    DisposalFunnel::Context funnel;
};

TEST_F(DiskRemovalIdentityTest, EveryWalkCarriesTheIdentityItRead) {
    std::string file = folder.write("homes/ada/Library/Caches/app/data.bin", "payload");
    std::string package = folder.write("homes/ada/Library/Caches/Tool.app/Contents/Info.plist", "<plist/>");
    std::string packageFolder = home + "/Library/Caches/Tool.app";

    auto walked = walk(home + "/Library/Caches");
    ASSERT_EQ(walked.size(), 2u);
    for (const auto& candidate : walked) {
        auto now = FileIdentity::read(candidate.path);
        ASSERT_TRUE(now.has_value()) << candidate.path;
        ASSERT_TRUE(candidate.identity().has_value()) << candidate.path;
        EXPECT_EQ(*candidate.identity(), *now) << candidate.path;
    }
    // A package is one item that is not a folder to the pages, yet a folder on disk.
    EXPECT_EQ(walked[0].path, packageFolder);
    EXPECT_FALSE(walked[0].isDirectory);
    EXPECT_TRUE(walked[0].identity()->isDirectory);

    auto top = FileInventory::topLevelItems(home + "/Library/Caches", DiskCategoryID::other, {});
    ASSERT_EQ(top.items.size(), 2u);
    for (const auto& item : top.items) {
        EXPECT_EQ(item.candidate.identity(), FileIdentity::read(item.candidate.path)) << item.candidate.path;
    }
    (void)file;
    (void)package;
}

TEST_F(DiskRemovalIdentityTest, AFileRewrittenInPlaceSinceTheWalkIsRefusedAndKept) {
    std::string kept = folder.write("homes/ada/Library/Caches/app/rewritten.log", "old lines");
    std::string goes = folder.write("homes/ada/Library/Caches/app/untouched.log", "old lines");
    const Date longAgo = Date(std::chrono::sys_days(std::chrono::year(2020) / 1 / 1));
    test::setTimes(kept, longAgo, longAgo);
    test::setTimes(goes, longAgo, longAgo);

    auto walked = walk(home + "/Library/Caches");
    ASSERT_EQ(walked.size(), 2u);
    rewriteInPlace(kept, "new lines the user wrote meanwhile");

    auto result = remove(walked);
    EXPECT_EQ(result.removedPaths, std::vector<std::string>{goes});
    EXPECT_EQ(result.failures, std::vector<std::string>{kept});
    EXPECT_TRUE(exists(kept));
    EXPECT_FALSE(exists(goes));
}

TEST_F(DiskRemovalIdentityTest, AnotherFileAtTheSamePathIsRefused) {
    std::string path = folder.write("homes/ada/Library/Caches/app/swapped.bin", "walked");
    auto walked = walk(home + "/Library/Caches");
    ASSERT_EQ(walked.size(), 1u);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    folder.write("homes/ada/Library/Caches/app/swapped.bin", "a newcomer");

    auto result = remove(walked);
    EXPECT_EQ(result.removed, 0);
    EXPECT_EQ(result.failures, std::vector<std::string>{path});
    EXPECT_TRUE(exists(path));
}

TEST_F(DiskRemovalIdentityTest, ADiskMountedOverAFolderAboveTheItemSinceTheWalkIsRefused) {
    std::string folderAbove = folder.mkdir("homes/ada/Library/Caches/app");
    std::string path = folder.write("homes/ada/Library/Caches/app/inner/data.bin", "walked");
    auto walked = walk(home + "/Library/Caches");
    ASSERT_EQ(walked.size(), 1u);

    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::mountTmpfs(folderAbove)) throw test::SandboxSkip{"tmpfs could not be mounted"};
        // The same path now names a file on the mounted disk.
        std::filesystem::create_directories(folderAbove + "/inner");
        std::ofstream(path) << "on the mounted disk";

        auto result = remove(walked);
        check(result.removed == 0, "nothing is removed");
        check(result.failures == std::vector<std::string>{path}, "the item is refused");
        check(exists(path), "the mounted disk's file stays");
        return check.failures();
    });
    EXPECT_TRUE(exists(path));
}

// A bind mount inside a folder being removed: nothing past it is touched,
// and the failure is said in words, never as the system's errno text.
TEST_F(DiskRemovalIdentityTest, AMountInsideAFolderStopsItsRemovalAndIsSaidInWords) {
    const std::string target = home + "/Library/Caches/app-a";
    folder.write("homes/ada/Library/Caches/app-a/mine.bin", "mine");
    std::filesystem::create_directories(target + "/inner");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        if (!test::mountTmpfs(target + "/inner")) throw test::SandboxSkip{"tmpfs could not be mounted"};
        std::ofstream(target + "/inner/theirs.bin") << "on the mounted disk";
        DisposalFunnel::Request request;
        request.path = target;
        request.lane = CleanDisposal::permanent;
        const auto disposal = DisposalFunnel::dispose(request, funnel);
        const auto* failure = disposal.failure();
        check(failure != nullptr, "the removal fails");
        if (failure) {
            check(failure->error.code == EXDEV, "at the mount point: errno " + std::to_string(failure->error.code));
            const std::string said = failure->error.userMessage();
            // What went and what stayed: the folder emptied down to the mount,
            // which this fixture's mount table does not list.
            check(disposal.keptMount() != nullptr, "not said as kept for its mount");
            check(said == "\u201Capp-a\u201D was emptied down to a mount point inside it: what lay beside the mount "
                          "went, and the mount point stays with what it shows.",
                  "it says: " + said);
            check(!exists(target + "/mine.bin"), "what lay beside the mount stayed");
            check(said.find(std::strerror(EXDEV)) == std::string::npos, "never the errno's own text");
        }
        check(exists(target + "/inner/theirs.bin"), "nothing past the mount point is removed");
        return check.failures();
    });
}

TEST_F(DiskRemovalIdentityTest, AStopBeforeTheRunRemovesNothingAndStaysSet) {
    std::string path = folder.write("homes/ada/Library/Caches/app/data.bin", "walked");
    DiskRemover remover;
    remover.stop();
    auto first = remover.removeUnrecorded(walk(home + "/Library/Caches"), {}, funnel);
    auto second = remover.removeUnrecorded(walk(home + "/Library/Caches"), {}, funnel);
    EXPECT_TRUE(first.stopped);
    EXPECT_TRUE(second.stopped);
    EXPECT_EQ(second.removed, 0);
    EXPECT_TRUE(exists(path));
}

}  // namespace
}  // namespace diskRemovalIdentityTest
}  // namespace vantry
