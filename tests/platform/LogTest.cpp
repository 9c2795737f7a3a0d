#include "platform/Log.h"
#include "support/FolderEntries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vantry {
namespace logTest {
namespace {

TEST(LogTest, PrivateValuesAreRedactedAndPublicOnesKept) {
    Log::clearRecent();
    Log log("disk");
    std::string path = "/Users/ada/secret.txt";
    log.info("Sized {} files under {}", pub(12), priv(path));
    auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "Sized 12 files under <private>");
    EXPECT_EQ(lines[0].category, "disk");
    EXPECT_EQ(lines[0].subsystem, "com.dunmarrow.vantry");
    EXPECT_EQ(lines[0].level, LogLevel::info);
}

TEST(LogTest, TheRingIsBoundedAndObserversSeeLiveLines) {
    Log::clearRecent();
    Log log("launch");
    int seen = 0;
    int token = Log::subscribe([&](const LogRecord&) { ++seen; });
    for (std::size_t index = 0; index < Log::kRingCapacity + 10; ++index) log.debug("line {}", index);
    Log::unsubscribe(token);
    log.debug("after");
    EXPECT_EQ(seen, static_cast<int>(Log::kRingCapacity + 10));
    auto lines = Log::recent();
    EXPECT_EQ(lines.size(), Log::kRingCapacity);
    EXPECT_EQ(lines.back().message, "after");
    EXPECT_EQ(Log::recent(2).front().message, "line " + std::to_string(Log::kRingCapacity + 9));
}

TEST(LogTest, TheStoredFileNeverHoldsPrivateValues) {
    test::TempFolder temp;
    std::string file = temp / "vantry.log";
    Log::setStoreFile(file);
    Log("audit").notice("Removed {}", priv(std::string("/home/ada/.ssh/id_rsa")));
    Log::setStoreFile("");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Removed <private>"), std::string::npos);
    EXPECT_EQ(text.str().find("id_rsa"), std::string::npos);
}

TEST(LogTest, TheStoredFileAndItsRotationsAreTheUsersAlone) {
    test::TempFolder temp;
    const std::string file = temp / "vantry.log";
    const std::string older = temp.write("vantry.1.log", "from a run that made it 0644\n");
    ::chmod(older.c_str(), 0644);
    const mode_t savedMask = ::umask(022);
    Log::setStoreFile(file, 2048, 2);
    for (int line = 0; line < 100; ++line) Log("audit").debug("line {} of a log that rotates", line);
    Log::setStoreFile("");
    ::umask(savedMask);

    for (const char* name : {"vantry.log", "vantry.1.log", "vantry.2.log"}) {
        struct stat info {};
        ASSERT_EQ(::stat((temp / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST(LogTest, APipeInPlaceOfTheStoredFileIsKeptAsideNotWrittenTo) {
    // Without a reader, opening a pipe to write waits for one: the launch
    // would hang. The reader held here only keeps the test from waiting.
    test::TempFolder temp;
    const std::string file = temp / "vantry.log";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Log::setStoreFile(file);
    Log("launch").notice("written to a file of its own");
    Log::setStoreFile("");
    char buffer[256];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);

    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode));  // reading a pipe would wait
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("written to a file of its own"), std::string::npos);
    auto aside = test::entriesStartingWith(temp.path(), "vantry.log.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(::lstat(aside[0].c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace logTest
}  // namespace vantry
