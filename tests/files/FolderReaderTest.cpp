#include "files/FolderReader.h"
#include "platform/FileStatus.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace vantry {
namespace folderReaderTest {
namespace {

// A walk reopens a sub-folder by path after listing its parent; the reader
// opens it only while the path still leads to the folder that was listed.
TEST(FolderReaderTest, ASubFolderOpensOnlyWhileItIsTheOneListed) {
    struct Case {
        const char* name;
        std::function<void(test::TempFolder&)> change;
        int error;  // 0: opens
    };
    const Case cases[] = {
        {"unchanged", [](test::TempFolder&) {}, 0},
        {"renamed in place of another",
         [](test::TempFolder& temp) {
             temp.mkdir("elsewhere/b");
             ASSERT_EQ(std::rename((temp / "root/a").c_str(), (temp / "moved").c_str()), 0);
             ASSERT_EQ(std::rename((temp / "elsewhere").c_str(), (temp / "root/a").c_str()), 0);
         },
         ESTALE},
        {"a folder above swapped for a link",
         [](test::TempFolder& temp) {
             temp.mkdir("outside/b");
             ASSERT_EQ(std::rename((temp / "root/a").c_str(), (temp / "moved").c_str()), 0);
             temp.symlink("root/a", temp / "outside");
         },
         ESTALE},
        {"itself swapped for a link",
         [](test::TempFolder& temp) {
             temp.mkdir("outside");
             ASSERT_EQ(std::rename((temp / "root/a/b").c_str(), (temp / "moved").c_str()), 0);
             temp.symlink("root/a/b", temp / "outside");
         },
         ENOTDIR},
        {"gone", [](test::TempFolder& temp) { std::filesystem::remove_all(temp / "root/a"); }, ENOENT},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        test::TempFolder temp;
        const std::string b = temp.mkdir("root/a/b");
        auto listed = FileStatus::read(b);
        ASSERT_TRUE(listed);
        each.change(temp);
        FolderReader reader(b, listed->device, listed->inode);
        EXPECT_EQ(reader.isOpen(), each.error == 0);
        EXPECT_EQ(reader.error(), each.error);
    }
}

}  // namespace
}  // namespace folderReaderTest
}  // namespace vantry
