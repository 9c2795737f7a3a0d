#include "monitoring/OverviewReadings.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

namespace vantry {
namespace overviewReadingsTest {
namespace {

using namespace std::chrono_literals;
using test::FakeCommandRunner;

const std::string kTmutil = "/usr/bin/tmutil";

TEST(OverviewReadingsTest, NoDestinationsMeansNotConfiguredWithoutFurtherRuns) {
    FakeCommandRunner runner;
    RepeatingFailure failures;
    runner.answer(kTmutil, {"destinationinfo"}, {"tmutil: No destinations configured.\n", "", 0});
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::NotConfigured{}));
    EXPECT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].timeoutSeconds, std::optional<double>(20));
}

TEST(OverviewReadingsTest, AMissingToolGivesUnknown) {
    FakeCommandRunner runner;  // answers nothing: the tool does not start, as on Linux
    RepeatingFailure failures;
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::Unknown{}));
}

TEST(OverviewReadingsTest, AFailureThatRepeatsIsLoggedOnceUntilItsCauseChanges) {
    Log::clearRecent();
    const std::string line = "The backup status could not be read";
    FakeCommandRunner runner;  // the tool is missing, minute after minute
    RepeatingFailure failures;
    for (int minute = 0; minute < 5; ++minute) readBackupStatus(runner, failures);
    EXPECT_EQ(test::logLinesContaining(line), 1);

    // Another cause is logged at once, and then also only once.
    runner.answer(kTmutil, {"destinationinfo"}, {"Name : Backups\n", "", 0});
    runner.answer(kTmutil, {"status"}, {"garbage", "", 0});
    readBackupStatus(runner, failures);
    readBackupStatus(runner, failures);
    EXPECT_EQ(test::logLinesContaining(line), 2);
    EXPECT_EQ(test::logLinesContaining("the status did not say whether a backup runs"), 1);

    // After a reading that worked, the old cause is news again.
    runner.answer(kTmutil, {"destinationinfo"}, {"tmutil: No destinations configured.\n", "", 0});
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::NotConfigured{}));
    readBackupStatus(runner, failures);
    runner.answer(kTmutil, {"destinationinfo"}, {"Name : Backups\n", "", 0});
    readBackupStatus(runner, failures);
    EXPECT_EQ(test::logLinesContaining("the status did not say whether a backup runs"), 2);
}

TEST(OverviewReadingsTest, RunningAndIdleFromRecordedOutputs) {
    FakeCommandRunner runner;
    RepeatingFailure failures;
    runner.answer(kTmutil, {"destinationinfo"}, {"Name : Backups\nKind : Local\nID : 1234\n", "", 0});
    runner.answer(kTmutil, {"status"},
                  {"Backup session status:\n{\n    BackupPhase = Copying;\n    ClientID = \"com.apple.backupd\";\n"
                   "    Percent = \"0.25\";\n    Running = 1;\n}\n",
                   "", 0});
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::Running{0.25}));

    runner.answer(kTmutil, {"status"}, {"Backup session status:\n{\n    ClientID = \"com.apple.backupd\";\n    Running = 0;\n}\n", "", 0});
    runner.answer(kTmutil, {"latestbackup"}, {"/Volumes/Backups/Backups.backupdb/Mac/2026-03-14-120507\n", "", 0});
    auto status = readBackupStatus(runner, failures);
    ASSERT_TRUE(std::holds_alternative<BackupStates::Idle>(status));
    std::time_t t = std::chrono::system_clock::to_time_t(std::get<BackupStates::Idle>(status).latest);
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_year + 1900, 2026);
    EXPECT_EQ(tm.tm_mday, 14);
    EXPECT_EQ(tm.tm_hour, 12);
    EXPECT_EQ(tm.tm_sec, 7);

    runner.answer(kTmutil, {"latestbackup"}, {"no backups\n", "", 0});
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::Unknown{}));
    runner.answer(kTmutil, {"status"}, {"garbage", "", 0});
    EXPECT_EQ(readBackupStatus(runner, failures), BackupStatus(BackupStates::Unknown{}));
}

TEST(OverviewReadingsTest, LatestBackupDateForms) {
    EXPECT_TRUE(parseLatestBackupDate("/Volumes/.timemachine/x/2026-01-02-030405.backup"));
    EXPECT_TRUE(parseLatestBackupDate("2026-01-02-030405"));
    EXPECT_FALSE(parseLatestBackupDate("/Volumes/x/2026-01-02-0304"));
    EXPECT_FALSE(parseLatestBackupDate("/Volumes/x/2026-01-02-030405-extra"));
}

TEST(OverviewReadingsTest, AwakeHistoryAtMostEveryFiveMinutes) {
    Date now = std::chrono::system_clock::now();
    EXPECT_TRUE(awakeReadingDue(std::nullopt, now, false));
    EXPECT_FALSE(awakeReadingDue(now - 299s, now, false));
    EXPECT_TRUE(awakeReadingDue(now - 300s, now, false));
    EXPECT_FALSE(awakeReadingDue(now - 300s, now, true));
}

}  // namespace
}  // namespace overviewReadingsTest
}  // namespace vantry
