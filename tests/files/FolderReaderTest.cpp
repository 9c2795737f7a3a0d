#include "files/FolderReader.h"
#include "files/FilesTestSupport.h"
#include "platform/FileStatus.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace folderReaderTest {
namespace {

// What may happen to root/a/b between its parent's listing and its open,
// and the error each way of opening meets (0: opens): the reader that
// checks the folder listed, and the open beneath the walk's root.
struct FolderChange {
    const char* name;
    std::function<void(test::TempFolder&)> change;
    int listedError;
    int beneathError;
};

std::vector<FolderChange> folderChanges() {
    return {
        {"unchanged", [](test::TempFolder&) {}, 0, 0},
        // Beneath the root what opens is still inside it, whichever folder it is.
        {"another folder renamed into its place",
         [](test::TempFolder& temp) {
             temp.mkdir("elsewhere/b");
             ASSERT_EQ(std::rename((temp / "root/a").c_str(), (temp / "moved").c_str()), 0);
             ASSERT_EQ(std::rename((temp / "elsewhere").c_str(), (temp / "root/a").c_str()), 0);
         },
         ESTALE, 0},
        {"a folder above swapped for a link",
         [](test::TempFolder& temp) {
             temp.mkdir("outside/b");
             ASSERT_EQ(std::rename((temp / "root/a").c_str(), (temp / "moved").c_str()), 0);
             temp.symlink("root/a", temp / "outside");
         },
         ESTALE, ELOOP},
        {"itself swapped for a link",
         [](test::TempFolder& temp) {
             temp.mkdir("outside");
             ASSERT_EQ(std::rename((temp / "root/a/b").c_str(), (temp / "moved").c_str()), 0);
             temp.symlink("root/a/b", temp / "outside");
         },
         ENOTDIR, ELOOP},
        {"gone", [](test::TempFolder& temp) { std::filesystem::remove_all(temp / "root/a"); }, ENOENT, ENOENT},
    };
}

// A walk reopens a sub-folder by path after listing its parent; the reader
// opens it only while the path still leads to the folder that was listed.
TEST(FolderReaderTest, ASubFolderOpensOnlyWhileItIsTheOneListed) {
    // By its whole path, and by its path below the walk's open root.
    for (bool belowRoot : {false, true}) {
        for (const auto& each : folderChanges()) {
            SCOPED_TRACE(std::string(each.name) + (belowRoot ? ", below the open root" : ", by its path"));
            test::TempFolder temp;
            const std::string b = temp.mkdir("root/a/b");
            auto listed = FileStatus::read(b);
            ASSERT_TRUE(listed);
            FolderReader root(temp / "root", true);
            ASSERT_TRUE(root.isOpen());
            each.change(temp);
            FolderReader reader = belowRoot ? FolderReader(root.fd(), "a/b", listed->device, listed->inode)
                                            : FolderReader(b, listed->device, listed->inode);
            EXPECT_EQ(reader.isOpen(), each.listedError == 0);
            EXPECT_EQ(reader.error(), each.listedError);
        }
    }
}

// Opened beneath the walk's root instead, a sub-folder needs no status from
// its listing: the open itself refuses a link anywhere on the way and a mount
// point, so what opens always lies inside the root.
TEST(FolderReaderTest, ASubFolderOpenedBeneathTheRootNeverLeadsOutside) {
    for (const auto& each : folderChanges()) {
        SCOPED_TRACE(each.name);
        test::TempFolder temp;
        temp.mkdir("root/a/b");
        FolderReader root(temp / "root", true);
        ASSERT_TRUE(root.isOpen());
        if (!FolderReader::opensBeneath(root.fd())) GTEST_SKIP() << "the kernel offers no open beneath a folder";
        each.change(temp);
        FolderReader reader(root.fd(), "a/b");
        EXPECT_EQ(reader.isOpen(), each.beneathError == 0);
        EXPECT_EQ(reader.error(), each.beneathError);
    }
    // A path that climbs out is refused however it is spelled.
    test::TempFolder temp;
    temp.mkdir("root");
    temp.mkdir("outside");
    FolderReader root(temp / "root", true);
    ASSERT_TRUE(root.isOpen());
    FolderReader climbing(root.fd(), "../outside");
    EXPECT_FALSE(climbing.isOpen());
    EXPECT_EQ(climbing.error(), EXDEV);
}

TEST(FolderReaderTest, AMountPointBeneathTheRootIsRefusedAsAnotherFileSystem) {
    test::TempFolder temp;
    const std::string mountPoint = temp.mkdir("root/mnt");
    {
        FolderReader root(temp / "root", true);
        ASSERT_TRUE(root.isOpen());
        if (!FolderReader::opensBeneath(root.fd())) GTEST_SKIP() << "the kernel offers no open beneath a folder";
    }
    // The body runs in a child with mounts of its own (the root is opened
    // there, so it sees the mount): its answer is all that comes back.
    auto refused = test::withMountedTmpfs(mountPoint, [&] {
        FolderReader root(temp / "root", true);
        FolderReader reader(root.fd(), "mnt");
        return !reader.isOpen() && reader.error() == EXDEV;
    });
    if (!refused) GTEST_SKIP() << "private mounts are not allowed here";
    EXPECT_TRUE(*refused);
}

std::multiset<std::string> namesRead(FolderReader& reader) {
    std::multiset<std::string> names;
    while (const auto* entry = reader.next()) names.insert(entry->d_name);
    return names;
}

// Entries are read straight into a buffer the thread lends to one reader at
// a time: a folder larger than the buffer, readers open inside one another
// and one after another all list every name once, and nothing else.
TEST(FolderReaderTest, EveryNameOnceHoweverTheReadersShareTheBuffer) {
    test::TempFolder temp;
    std::multiset<std::string> large, small;
    // Long names, so the listing takes several reads of the buffer.
    for (int index = 0; index < 3'000; ++index) {
        const std::string name = "entry-" + std::to_string(index) + std::string(48, 'x');
        temp.write("large/" + name);
        large.insert(name);
    }
    for (const char* name : {"a", "b.txt", ".hidden"}) {
        temp.write(std::string("small/") + name);
        small.insert(name);
    }
    temp.mkdir("small/folder");
    small.insert("folder");
    temp.mkdir("empty");

    {
        FolderReader reader(temp / "large", false);
        EXPECT_EQ(namesRead(reader), large);
        EXPECT_FALSE(reader.failed());
    }
    {
        // The outer reader keeps its place while the inner one reads.
        FolderReader outer(temp / "large", false);
        std::multiset<std::string> outerNames;
        for (int taken = 0; taken < 10; ++taken) {
            const auto* entry = outer.next();
            ASSERT_NE(entry, nullptr);
            outerNames.insert(entry->d_name);
        }
        {
            FolderReader inner(temp / "small", false);
            EXPECT_EQ(namesRead(inner), small);
            FolderReader empty(temp / "empty", false);
            EXPECT_TRUE(namesRead(empty).empty());
        }
        outerNames.merge(namesRead(outer));
        EXPECT_EQ(outerNames, large);
    }
    // After both are gone, the next reader on this thread is served again.
    FolderReader again(temp / "small", false);
    EXPECT_EQ(namesRead(again), small);
    EXPECT_EQ(FolderReader::names(temp / "empty"), std::vector<std::string>{});
}

}  // namespace
}  // namespace folderReaderTest
}  // namespace vantry
