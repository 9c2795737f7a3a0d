#include "files/FilesTestSupport.h"
#include "monitoring/BenchFolder.h"
#include "platform/FileStatus.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// A disk mounted in Downloads or the Trash is no part of it, at any depth:
// 6 MiB of the user's files beside a 3 MiB card mounted as a top-level entry
// and a 1 MiB one mounted two folders down read as the 6 MiB the kernel
// allocated to the user's files.
TEST(BenchFolderTest, AFileSystemMountedAtAnyDepthIsNotCounted) {
    test::TempFolder home;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        for (const std::string folder : {home / "Downloads", home / ".local/share/Trash/files"}) {
            const std::string report = test::writeBytes(folder + "/report.bin", 5 * 1024 * 1024, 1);
            const std::string photo = test::writeBytes(folder + "/photos/2024/a.jpg", 1024 * 1024, 2);
            for (const std::string point : {folder + "/usb", folder + "/photos/2024/card"}) {
                std::filesystem::create_directories(point);
                if (!test::mountTmpfs(point)) throw test::SandboxSkip{"a tmpfs cannot be mounted here"};
            }
            test::writeBytes(folder + "/usb/holiday.mkv", 3 * 1024 * 1024, 3);
            test::writeBytes(folder + "/photos/2024/card/raw.cr2", 1024 * 1024, 4);
            const auto measured = BenchFolder::measure(folder, std::nullopt, true, later());
            check(measured.has_value(), folder + " measures");
            if (!measured) continue;
            const std::int64_t own = test::allocated(report) + test::allocated(photo);
            check(measured->bytes == own,
                  folder + ": " + std::to_string(measured->bytes) + " bytes where its own files hold " + std::to_string(own));
            check(measured->itemCount == 2, folder + ": " + std::to_string(measured->itemCount) + " entries, not 2");
            check(std::find(measured->sample.begin(), measured->sample.end(), folder + "/usb") == measured->sample.end(),
                  folder + ": the mounted card is a sample entry");
        }
        return check.failures();
    });
}

// The Photos figure is every library of the Pictures folders or nothing: a
// total that left one out would pass for the whole.
TEST(BenchFolderTest, PhotosLibrariesAreSizedAllOrNothing) {
    test::TempFolder home;
    const std::string pictures = home.mkdir("Pictures");
    const std::string other = home.mkdir("More Pictures");
    const std::string summer = test::writeBytes(pictures + "/Summer.photoslibrary/originals/a.heic", 70'000, 1);
    const std::string inside = test::writeBytes(pictures + "/Summer.photoslibrary/.resources/b.db", 20'000, 2);
    const std::string family = test::writeBytes(other + "/Family.photoslibrary/database/c.db", 30'000, 3);
    test::writeBytes(pictures + "/.Hidden.photoslibrary/d.heic", 50'000, 4);  // hidden: not a library
    test::writeBytes(pictures + "/Trips/e.photoslibrary.zip", 40'000, 5);   // not at the top, not the extension
    test::writeBytes(pictures + "/plain.jpg", 10'000, 6);
    const auto budget = std::chrono::seconds(20);
    const std::int64_t both = test::allocated(summer) + test::allocated(inside) + test::allocated(family);

    EXPECT_EQ(BenchFolder::measurePhotos({pictures, other}, {}, true, budget), both);
    EXPECT_EQ(BenchFolder::measurePhotos({pictures, pictures}, {}, true, budget),
              test::allocated(summer) + test::allocated(inside));  // one library is counted once
    EXPECT_EQ(BenchFolder::measurePhotos({home / "Missing", home.mkdir("Empty")}, {}, true, budget), std::nullopt);
    home.mkdir("Fresh/New.photoslibrary");
    EXPECT_EQ(BenchFolder::measurePhotos({home / "Fresh"}, {}, true, budget), 0);  // an empty library is a figure
    EXPECT_EQ(BenchFolder::measurePhotos({pictures, other}, {}, true, std::chrono::seconds(0)), std::nullopt);

    // A library that cannot be read spoils the whole figure.
    const std::string locked = home.mkdir("Locked/Old.photoslibrary");
    test::writeBytes(locked + "/database/f.db", 30'000, 7);
    ::chmod(locked.c_str(), 0);
    std::optional<std::int64_t> withLocked;
    {
        test::ScopedFilePermissionsEnforced enforced;
        withLocked = BenchFolder::measurePhotos({pictures, home / "Locked"}, {}, true, budget);
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(withLocked, std::nullopt);
}

}  // namespace
}  // namespace benchFolderTest
}  // namespace vantry
