#include "files/FilesTestSupport.h"
#include "monitoring/BenchFolder.h"
#include "platform/FileStatus.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace benchFolderTest {
namespace {

using std::chrono::hours;

BenchFolder::Deadline later() { return std::chrono::steady_clock::now() + std::chrono::seconds(20); }

TEST(BenchFolderTest, MeasuresTheVisibleEntriesWhole) {
    test::TempFolder folder;
    std::string big = test::writeBytes(folder / "bin/big.iso", 90'000, 1);
    std::string nested = test::writeBytes(folder / "bin/project/.git/objects/pack", 30'000, 2);
    std::string small = test::writeBytes(folder / "bin/note.txt", 10, 3);
    test::writeBytes(folder / "bin/.hidden", 50'000, 4);

    auto measured = BenchFolder::measure(folder / "bin", std::nullopt, true, later());
    ASSERT_TRUE(measured.has_value());
    EXPECT_EQ(measured->itemCount, 3);
    EXPECT_EQ(measured->bytes, test::allocated(big) + test::allocated(nested) + test::allocated(small));
    // Without a cutoff: no untouched figures, the biggest entries first.
    EXPECT_EQ(measured->untouchedBytes, std::nullopt);
    EXPECT_EQ(measured->untouchedItemCount, std::nullopt);
    EXPECT_EQ(measured->sample,
              (std::vector<std::string>{big, folder / "bin/project", small}));
}

TEST(BenchFolderTest, UntouchedEntriesAndTheirSample) {
    test::TempFolder folder;
    const Date now = std::chrono::system_clock::now();
    std::string old = test::writeBytes(folder / "dl/old.zip", 40'000, 1);
    std::string fresh = test::writeBytes(folder / "dl/fresh.zip", 80'000, 2);
    test::setTimes(old, now - hours(24 * 200), now - hours(24 * 200));

    auto measured = BenchFolder::measure(folder / "dl", now - hours(24 * 90), true, later());
    ASSERT_TRUE(measured.has_value());
    // The entry's last touch is the later of its modification and its birth
    // where the file system keeps one: a file born now is not untouched.
    if (FileStatus::read(old)->created) {
        EXPECT_EQ(measured->untouchedItemCount, 0);
        EXPECT_EQ(measured->untouchedBytes, 0);
        EXPECT_EQ(measured->sample, (std::vector<std::string>{fresh, old}));
    } else {
        EXPECT_EQ(measured->untouchedItemCount, 1);
        EXPECT_EQ(measured->untouchedBytes, test::allocated(old));
        EXPECT_EQ(measured->sample, std::vector<std::string>{old});
    }

    auto empty = BenchFolder::measure(folder.mkdir("nothing"), now, true, later());
    EXPECT_EQ(empty, (BenchFolder{0, 0, 0, 0, {}}));
}

// A home without the folder holds nothing there, also where a file stands in
// its place; one that cannot be listed or measured in time is no reading.
TEST(BenchFolderTest, MissingIsEmptyUnlistedOrOutOfTimeIsNothing) {
    test::TempFolder folder;
    test::writeBytes(folder / "t/a", 1'000, 1);
    test::writeBytes(folder / "plain", 10, 1);
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");
    const auto now = std::chrono::system_clock::now();
    EXPECT_EQ(BenchFolder::measure(folder / "missing", std::nullopt, true, later()), (BenchFolder{0, 0, {}, {}, {}}));
    EXPECT_EQ(BenchFolder::measure(folder / "missing", now, true, later()), (BenchFolder{0, 0, 0, 0, {}}));
    EXPECT_EQ(BenchFolder::measure(folder / "dangling", now, true, later()), (BenchFolder{0, 0, 0, 0, {}}));
    EXPECT_EQ(BenchFolder::measure(folder / "plain", std::nullopt, true, later()), (BenchFolder{0, 0, {}, {}, {}}));
    EXPECT_EQ(BenchFolder::measure(folder / "t", std::nullopt, true, std::chrono::steady_clock::now()), std::nullopt);
}

}  // namespace
}  // namespace benchFolderTest
}  // namespace vantry
