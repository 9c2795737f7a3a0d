#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace vantry {
namespace treesTest {
namespace {

using test::GeneratedTree;
using ModelSum = std::function<std::int64_t(const GeneratedTree&)>;

// A planted fault: every name of a file counted, a hard link twice.
std::int64_t sumCountingEveryName(const GeneratedTree& tree) {
    std::int64_t total = 0;
    for (const auto& file : tree.files) total += file.allocatedBytes() * file.linkCount();
    for (const auto& link : tree.links) total += link.allocatedBytes();
    return total;
}

// Removes a name and all below it as a remover that stays off mounted file
// systems' own roots would: what lies in a mount point goes, the mount point
// stays (it is busy).
void removeAll(int folder, const char* name) {
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0) {
            if (DIR* listing = ::fdopendir(::dup(inner))) {
                std::vector<std::string> names;
                while (dirent* entry = ::readdir(listing)) {
                    std::string entryName = entry->d_name;
                    if (entryName != "." && entryName != "..") names.push_back(entryName);
                }
                ::closedir(listing);
                for (const auto& entryName : names) removeAll(inner, entryName.c_str());
            }
            ::close(inner);
        }
        ::unlinkat(folder, name, AT_REMOVEDIR);
    } else {
        ::unlinkat(folder, name, 0);
    }
}

// The tree property on one made tree: the disk agrees with the model, and
// `du -s -B1` with the model's sum; "" when all holds.
std::string treeMismatch(const GeneratedTree& tree, const std::string& top, const ModelSum& sum) {
    std::string said = test::treeDisagreements(tree, top);
    auto used = test::diskUsage(top);
    if (used != sum(tree)) {
        said += "du -s -B1 says " + std::to_string(used.value_or(-1)) + ", the model " + std::to_string(sum(tree)) + "\n";
    }
    return said;
}

test::PropertyRun runTreeProperty(test::TreeGround& ground, const ModelSum& sum) {
    return test::runProperty("made tree agrees with its model", [&] {
        const auto tree = *test::genTree();
        auto made = ground.materialise(tree);
        RC_ASSERT(made.has_value());
        RC_ASSERT(treeMismatch(tree, ground.folder(), sum) == std::string());
    });
}

TEST(TreesTest, AMadeTreeHasTheLinkCountsMountsAndBytesItsModelReports) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        auto ground = test::TreeGround::make(temp / "ground");
        if (!ground) return ground.error();
        auto run = runTreeProperty(*ground, [](const GeneratedTree& tree) { return tree.allocatedBytes(); });
        if (run.cases < test::kPropertyCases) return std::string("fewer cases than the least");
        return run.report;
    });
}

TEST(TreesTest, AModelThatCountsAHardLinkTwiceIsCaught) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        auto ground = test::TreeGround::make(temp / "ground");
        if (!ground) return ground.error();
        auto run = runTreeProperty(*ground, sumCountingEveryName);
        if (run.passed) return std::string("the planted model passed");
        if (run.report.find("VANTRY_PROPERTY_SEED=" + std::to_string(run.seed)) == std::string::npos) {
            return "no seed in the report: " + run.report;
        }
        if (run.report.find("du -s -B1 says") == std::string::npos) return "not caught by du: " + run.report;
        return std::string();
    });
}

// What the model says leaves the disk is what does: each file system's used
// space falls by it when the chosen names go, and du of what is left agrees.
TEST(TreesTest, RemovingTheChosenNamesFreesWhatTheModelSays) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        auto ground = test::TreeGround::make(temp / "ground");
        if (!ground) return ground.error();
        auto run = test::runProperty("removal frees what the model says", [&] {
            const auto tree = *test::genTree();
            RC_ASSERT(ground->materialise(tree).has_value());
            auto fileSystems = tree.mountPoints();
            fileSystems.insert(fileSystems.begin(), std::string());
            auto at = [&](const std::string& name) { return name.empty() ? ground->folder() : ground->folder() + "/" + name; };
            std::vector<std::int64_t> before;
            for (const auto& fileSystem : fileSystems) before.push_back(test::usedBytes(at(fileSystem)).value_or(-1));
            int top = ::open(ground->folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            RC_ASSERT(top >= 0);
            for (const auto& name : tree.chosen) removeAll(top, name.c_str());
            ::close(top);
            for (std::size_t index = 0; index < fileSystems.size(); ++index) {
                RC_LOG() << "file system \"" << fileSystems[index] << "\"\n";
                RC_ASSERT(before[index] - test::usedBytes(at(fileSystems[index])).value_or(-1) ==
                          tree.bytesFreedIfRemoved(tree.chosen, fileSystems[index]));
            }
            RC_ASSERT(test::diskUsage(ground->folder()) == std::optional(tree.allocatedBytes() - tree.chosenBytesFreed()));
        });
        return run.report;
    });
}

TEST(TreesTest, GeneratedTreesHoldEveryKindOfCase) {
    bool sharedAcrossChoice = false, wholeInChoice = false, mounted = false, sparse = false, longLink = false,
         linkToFolder = false, dotDotAfterLink = false, linkChosen = false, chosenHoldsMount = false;
    for (const auto& tree : test::samples(test::genTree())) {
        mounted = mounted || !tree.mountPoints().empty();
        for (const auto& link : tree.links) {
            for (const auto& other : tree.links) {
                dotDotAfterLink = dotDotAfterLink || link.target.find(other.path + "/../") != std::string::npos;
            }
            for (const auto& chosen : tree.chosen) linkChosen = linkChosen || chosen == link.path;
        }
        for (const auto& point : tree.mountPoints()) {
            for (const auto& chosen : tree.chosen) chosenHoldsMount = chosenHoldsMount || point.starts_with(chosen + "/");
        }
        longLink = longLink || std::any_of(tree.links.begin(), tree.links.end(),
                                           [](const auto& link) { return link.allocatedBytes() > 0; });
        for (const auto& link : tree.links) {
            for (const auto& folder : tree.folders) linkToFolder = linkToFolder || link.target.ends_with(folder.path);
        }
        for (const auto& file : tree.files) {
            sparse = sparse || file.written < file.length;
            if (file.linkCount() < 2) continue;
            GeneratedTree alone = tree;
            alone.files = {file};
            alone.links.clear();
            const bool goes = alone.chosenBytesFreed() == file.allocatedBytes() && file.allocatedBytes() > 0;
            bool anyChosen = false;
            for (const auto& name : file.names) {
                for (const auto& chosen : tree.chosen) anyChosen = anyChosen || name == chosen || name.starts_with(chosen + "/");
            }
            wholeInChoice = wholeInChoice || goes;
            sharedAcrossChoice = sharedAcrossChoice || (anyChosen && !goes && file.allocatedBytes() > 0);
        }
        // Every name of a file lies on one file system: hard links cannot cross.
        for (const auto& file : tree.files) {
            for (const auto& name : file.names) EXPECT_EQ(tree.fileSystemOf(name), tree.fileSystemOf(file.names.front()));
        }
    }
    EXPECT_TRUE(sharedAcrossChoice);
    EXPECT_TRUE(wholeInChoice);
    EXPECT_TRUE(mounted);
    EXPECT_TRUE(sparse);
    EXPECT_TRUE(longLink);
    EXPECT_TRUE(linkToFolder);
    EXPECT_TRUE(dotDotAfterLink) << "no link leads through another and \"..\" after it";
    EXPECT_TRUE(linkChosen) << "no link is itself chosen";
    EXPECT_TRUE(chosenHoldsMount) << "no chosen folder holds a mount";
}

// The model's own arithmetic on one tree a person can read.
TEST(TreesTest, FreedBytesCountAFileOnlyWhenEveryNameGoes) {
    const std::int64_t page = test::tmpfsPage();
    GeneratedTree tree;
    tree.folders = {{"keep", false}, {"drop", false}, {"drop/mnt", true}};
    tree.files = {{{"drop/a", "keep/a"}, 10, 10},  // one name stays: nothing frees
                  {{"drop/b", "drop/c"}, page + 1, page + 1},
                  {{"drop/mnt/d"}, 3 * page, page},
                  {{"keep/e"}, 5, 5}};
    tree.links = {{"drop/l", std::string(200, 'x')}};
    EXPECT_EQ(tree.allocatedBytes(), page + 2 * page + page + page + page);
    EXPECT_EQ(tree.bytesFreedIfRemoved({"drop"}), 2 * page + page + page);
    EXPECT_EQ(tree.bytesFreedIfRemoved({"drop"}, "drop/mnt"), page);
    EXPECT_EQ(tree.bytesFreedIfRemoved({"drop", "keep"}), tree.allocatedBytes());
    EXPECT_EQ(tree.bytesFreedIfRemoved({"drop/b"}), 0);
    EXPECT_EQ(tree.linkCountOf("drop"), 3);
    EXPECT_EQ(tree.linkCountOf("drop/b"), 2);
    EXPECT_EQ(tree.linkCountOf(""), 4);
    EXPECT_EQ(tree.fileSystemOf("drop/mnt/d"), "drop/mnt");
    EXPECT_EQ(tree.fileSystemOf("drop/mntx"), "");
}

}  // namespace
}  // namespace treesTest
}  // namespace vantry
