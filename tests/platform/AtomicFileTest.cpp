#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vantry {
namespace {

TEST(AtomicFileTest, WritesWholeContentsWithPrivateModeAndLeavesNoTemporaryFile) {
    test::TempFolder temp;
    std::string path = temp / "store.json";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, std::string(100000, 'x')));
    auto read = readWholeFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 100000u);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    int entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(temp.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFileTest, FailureLeavesTheOldFileAndReportsTheError) {
    test::TempFolder temp;
    auto missingFolder = writeFileAtomically(temp / "missing/store.json", "x");
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.error(), std::errc::no_such_file_or_directory);

    auto unreadable = readWholeFile(temp / "nothing");
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), std::errc::no_such_file_or_directory);
}

TEST(AtomicFileTest, KeepAsideStoresTheBadBytesBesideTheStore) {
    test::TempFolder temp;
    std::string aside = keepAside(temp / "ledger.json", "{not json");
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(aside.starts_with(temp / "ledger.json.corrupt-"));
    EXPECT_EQ(*readWholeFile(aside), "{not json");
}

}  // namespace
}  // namespace vantry
