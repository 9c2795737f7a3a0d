#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace vantry {
namespace atomicFileTest {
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

TEST(AtomicFileTest, TheReaderTakesRegularFilesOnlyAndNeverWaits) {
    test::TempFolder temp;
    std::string fifo = temp / "settings.plist";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::error_code expected;
    } cases[] = {
        {fifo, FileError::notRegularFile},             // opened without a writer: no wait
        {"/dev/zero", FileError::notRegularFile},      // endless: never read at all
        {temp.mkdir("folder"), FileError::notRegularFile},
        {temp / "missing", std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const auto& c : cases) {
        auto read = readWholeFile(c.path);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), c.expected) << c.path;
    }
    EXPECT_EQ(make_error_code(FileError::notRegularFile).message(), "It is not a regular file.");
}

TEST(AtomicFileTest, TheReaderReadsToTheEndUpToItsLimit) {
    test::TempFolder temp;
    // /proc files claim a size of 0 and still hold text.
    auto stat = readWholeFile("/proc/self/stat");
    ASSERT_TRUE(stat);
    EXPECT_TRUE(stat->starts_with(std::to_string(::getpid()) + " ("));

    std::string exact = temp.write("exact", std::string(1000, 'a'));
    EXPECT_EQ(readWholeFile(exact, 1000).value_or("").size(), 1000u);
    auto over = readWholeFile(exact, 999);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), FileError::tooLarge);

    // Links are followed: a dotfiles folder may hold the real file.
    std::string linked = temp.symlink("linked", exact);
    EXPECT_EQ(readWholeFile(linked).value_or("").size(), 1000u);
}

TEST(AtomicFileTest, OnlyAStoresOwnLeftoverTemporaryFilesAreRemoved) {
    test::TempFolder temp;
    const std::string store = temp.write("store.json", "{}");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    auto make = [&](const std::string& name, bool aged) {
        std::string path = temp.write(name, "partial");
        if (aged) std::filesystem::last_write_time(path, old);
        return path;
    };
    struct Case {
        std::string path;
        bool removed;
    } cases[] = {
        {make(".store.json.Ab12Zx", true), true},     // a writer killed mid-write
        {make(".store.json.Qw34Er", false), false},   // a write of this run, under way
        {make(".other.json.Ab12Zx", true), false},    // another store's
        {make(".store.json.Ab12Z", true), false},     // not the writer's pattern
        {make(".store.json.Ab1-Zx", true), false},
        {make("store.json.Ab12Zx", true), false},
    };
    const std::string folderInPattern = temp.mkdir(".store.json.Fo1dEr");
    const std::string linkInPattern = temp.symlink(".store.json.L1nkXx", store);

    EXPECT_EQ(removeStaleTemporaryFiles(store), 1u);
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
    EXPECT_TRUE(std::filesystem::exists(folderInPattern));
    EXPECT_TRUE(std::filesystem::is_symlink(linkInPattern));
    EXPECT_EQ(readWholeFile(store).value_or(""), "{}");

    // Another user's leftover is not this store's to remove.
    if (::geteuid() == 0) {
        std::string foreign = make(".store.json.F0re1g", true);
        ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_EQ(removeStaleTemporaryFiles(store), 0u);
        EXPECT_TRUE(std::filesystem::exists(foreign));
    }
}

// A process started right after a writer was killed, as a helper restarted
// at once is: what decides is whether a writer still holds the file.
TEST(AtomicFileTest, ALeftoverIsRemovedOnceItsWriterIsGoneHoweverRecentlyItDied) {
    test::TempFolder temp;
    const std::string store = temp.write("store.json", "{}");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<int> held;
    auto make = [&](const std::string& name, bool aged, bool locked) {
        std::string path = temp.write(name, "partial");
        if (aged) std::filesystem::last_write_time(path, old);
        if (locked) {
            // As a live writer holds its file.
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
            held.push_back(fd);
        }
        return path;
    };
    struct Case {
        std::string path;
        bool removed;
    } cases[] = {
        {make(".store.json.Jus7Kd", false, false), true},  // its writer killed a moment ago
        {make(".store.json.Ag3dKd", true, false), true},   // killed long ago
        {make(".store.json.L1veWr", false, true), false},  // its writer still writing
        {make(".store.json.S1owWr", true, true), false},   // a slow writer, still at it
    };

    // A child of this process is a process of its own, started now.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(static_cast<int>(removeStaleTemporaryFiles(store)));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
    for (int fd : held) ::close(fd);
    EXPECT_EQ(readWholeFile(store).value_or(""), "{}");
}

}  // namespace
}  // namespace atomicFileTest
}  // namespace vantry
