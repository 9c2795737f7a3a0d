/*
 * Lists a small scratch folder and expects bare names in byte order, and an empty list where there
 * is nothing to list.
 */
#include "platform/FolderNames.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace folderNamesTest {
namespace {

using test::TempFolder;

TEST(FolderNamesTest, EntriesComeInByteOrderWithoutTheDotsAndAMissingFolderHasNone) {
    TempFolder folder;
    folder.write("b.txt");
    folder.write("A.txt");
    folder.mkdir("c");
    folder.write(".hidden");
    // The target does not exist, so the link is listed without being followed.
    std::filesystem::create_symlink("nowhere", folder / "link");
    // Byte order puts "." before capitals and capitals before small letters.
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{".hidden", "A.txt", "b.txt", "c", "link"}));
    EXPECT_TRUE(folderNames(folder / "c").empty());
    EXPECT_TRUE(folderNames(folder / "absent").empty());
    EXPECT_TRUE(folderNames(folder / "b.txt").empty());
}

}  // namespace
}  // namespace folderNamesTest
}  // namespace vantry
