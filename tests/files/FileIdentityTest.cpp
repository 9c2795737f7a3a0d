#include "platform/FileIdentity.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace vantry {
namespace fileIdentityTest {
namespace {

using namespace std::chrono;

TEST(FileIdentityTest, MissingPathsGiveNoIdentityAndLinksAreThemselves) {
    test::TempFolder temp;
    EXPECT_FALSE(FileIdentity::read(temp / "missing"));
    EXPECT_FALSE(FileIdentity::read(""));
    std::string folder = temp.mkdir("folder");
    std::string link = temp.symlink("link", folder);
    auto linkIdentity = FileIdentity::read(link);
    auto folderIdentity = FileIdentity::read(folder);
    ASSERT_TRUE(linkIdentity && folderIdentity);
    EXPECT_FALSE(linkIdentity->isDirectory);
    EXPECT_TRUE(folderIdentity->isDirectory);
    EXPECT_NE(linkIdentity->inode, folderIdentity->inode);
}

TEST(FileIdentityTest, FoldersMatchAfterTheirEntriesChange) {
    test::TempFolder temp;
    std::string folder = temp.mkdir("folder");
    auto before = FileIdentity::read(folder);
    std::this_thread::sleep_for(milliseconds(5));
    temp.write("folder/new.txt", "x");
    auto after = FileIdentity::read(folder);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->matches(*after));
}

TEST(FileIdentityTest, RewrittenOrReplacedFilesDoNotMatch) {
    test::TempFolder temp;
    std::string file = temp.write("a.txt", "one");
    auto original = FileIdentity::read(file);
    ASSERT_TRUE(original);
    auto again = FileIdentity::read(file);
    EXPECT_EQ(*original, *again);
    EXPECT_TRUE(original->matches(*again));

    // Same inode, new modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    auto rewritten = FileIdentity::read(file);
    EXPECT_EQ(rewritten->inode, original->inode);
    EXPECT_FALSE(original->matches(*rewritten));

    // A new object at the same path.
    std::string other = temp.write("b.txt", "two");
    std::filesystem::rename(other, file);
    auto replaced = FileIdentity::read(file);
    EXPECT_FALSE(rewritten->matches(*replaced));
}

TEST(FileIdentityTest, MatchingRulesOnBuiltIdentities) {
    auto date = FileIdentity::Date(seconds(100));
    struct Case {
        FileIdentity a, b;
        bool matches;
    } cases[] = {
        {{1, 7, date, false}, {1, 7, date, false}, true},
        {{1, 7, date, false}, {2, 7, date, false}, false},  // another device
        {{1, 7, date, true}, {1, 7, FileIdentity::Date(seconds(5)), true}, true},
        {{1, 7, date, true}, {1, 7, date, false}, false},
        {{1, 7, std::nullopt, false}, {1, 7, std::nullopt, false}, true},
        {{1, 7, std::nullopt, false}, {1, 7, date, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.matches(c.b), c.matches);
        EXPECT_EQ(c.b.matches(c.a), c.matches);
    }
}

}  // namespace
}  // namespace fileIdentityTest
}  // namespace vantry
