#include "files/FileUse.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vantry {
namespace fileUseTest {
namespace {

using namespace std::chrono;

class FileUseTest : public ::testing::Test {
protected:
    void TearDown() override { FileUse::setAccessTimeProbeForTesting({}); }
    test::TempFolder temp;
};

TEST_F(FileUseTest, AccessAfterWritingIsAnOpeningOtherwiseNever) {
    Date written = sys_days{2024y / May / 5};
    std::string opened = temp.write("opened", "x");
    std::string unread = temp.write("unread", "x");
    test::setTimes(opened, written + hours(3), written);
    test::setTimes(unread, written - hours(3), written);

    auto answer = FileUse::usage({opened, unread, opened, temp / "missing"}, [] { return false; });
    EXPECT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer.at(opened), (FileUse{LastOpened::at(written + hours(3)), std::nullopt}));
    EXPECT_EQ(answer.at(unread).lastOpened, LastOpened::never());
    EXPECT_FALSE(answer.contains(temp / "missing"));
}

TEST_F(FileUseTest, FileSystemsWithoutAccessTimesAreNotMeasured) {
    std::string file = temp.write("file", "x");
    FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(false); });
    EXPECT_TRUE(FileUse::usage({file}, [] { return false; }).empty());
    FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(); });
    EXPECT_TRUE(FileUse::usage({file}, [] { return false; }).empty());
    EXPECT_EQ(FileUse::fromTimes(Date{}, Date{}, true)->lastOpened, LastOpened::never());
}

TEST_F(FileUseTest, BatchesOf256AreSkippedOnceCancelled) {
    std::vector<std::string> paths;
    for (int index = 0; index < 600; ++index) paths.push_back(temp.write("f" + std::to_string(index), "x"));
    std::atomic<int> probes{0};
    FileUse::setAccessTimeProbeForTesting([&](const std::string&) {
        probes++;
        return std::optional<bool>(true);
    });
    auto all = FileUse::usage(paths, [] { return false; });
    EXPECT_EQ(all.size(), 600u);
    // One file-system question per device per batch: three batches.
    EXPECT_EQ(probes.load(), 3);

    auto none = FileUse::usage(paths, [] { return true; });
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(FileUse::usage({}, [] { return false; }).empty());
}

TEST_F(FileUseTest, UsageLogsHowManyPathsWereMeasured) {
    Log::clearRecent();
    std::string file = temp.write("file", "x");
    FileUse::usage({file, temp / "missing"}, [] { return false; });
    bool found = false;
    for (const auto& record : Log::recent()) {
        if (record.category == "disk" && record.message == "usage: 1 of 2 paths are in the index") found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace fileUseTest
}  // namespace vantry
