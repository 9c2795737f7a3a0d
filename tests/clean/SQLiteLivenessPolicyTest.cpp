#include "clean/SQLiteLivenessPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace sqLiteLivenessPolicyTest {
namespace {

TEST(SQLiteLivenessPolicyTest, VerdictFromTheOpenNames) {
    using enum ProcessProbeResult;
    const struct {
        std::vector<std::string> open;
        ProcessProbeResult verdict;
    } cases[] = {
        {{"history.db-shm", "Other.txt"}, running},
        {{"HISTORY.DB-SHM"}, running},
        {{"History.db", "History.db-wal", "History.db-shm"}, running},
        {{"HISTORY.DB"}, couldNotDetermine},
        {{"history.db-journal"}, couldNotDetermine},
        {{"history.db-wal"}, couldNotDetermine},
        {{}, notRunning},
        {{"history.db-old"}, notRunning},
        // Names are compared whole: no folder is stripped, no other suffix known.
        {{"/Users/a/Library/History.db-shm"}, notRunning},
        {{"history.db-shm2", "xhistory.db"}, notRunning},
    };
    for (const auto& [open, verdict] : cases) {
        EXPECT_EQ(SQLiteLivenessPolicy::verdict(open, "History.db"), verdict) << ::testing::PrintToString(open);
    }
    // Letter case folds beyond ASCII as well.
    EXPECT_EQ(SQLiteLivenessPolicy::verdict({"ÄRGER.DB-SHM"}, "Ärger.db"), running);
}

TEST(SQLiteLivenessPolicyTest, OnlyNotRunningIsNotRunning) {
    EXPECT_TRUE(isNotRunning(ProcessProbeResult::notRunning));
    EXPECT_FALSE(isNotRunning(ProcessProbeResult::running));
    EXPECT_FALSE(isNotRunning(ProcessProbeResult::couldNotDetermine));
}

}  // namespace
}  // namespace sqLiteLivenessPolicyTest
}  // namespace vantry
