#include "overview/BackupReading.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace backupReadingTest {
namespace {

using namespace std::chrono;

const std::vector<std::string> kLastBackup{"get", "org.gnome.DejaDup", "last-backup"};

TEST(BackupReadingTest, TheDesktopsBackupTool) {
    const Date march = sys_days{year{2025} / March / 1} + hours(9) + minutes(30);
    struct Case {
        const char* name;
        ShellResult result;
        std::optional<BackupStatus> status;
    };
    const std::vector<Case> cases{
        {"never backed up", {"''\n", "", 0}, BackupStatus{BackupStates::NotConfigured{}}},
        {"backed up", {"'2025-03-01T09:30:00.123456Z'\n", "", 0}, BackupStatus{BackupStates::Idle{march}}},
        {"with an offset", {"'2025-03-01T10:30:00+01:00'\n", "", 0}, BackupStatus{BackupStates::Idle{march}}},
        {"a date cut short", {"'2025-03-01T10:3'\n", "", 0}, BackupStatus{BackupStates::Unknown{}}},
        {"not a string", {"@ms nothing\n", "", 0}, BackupStatus{BackupStates::Unknown{}}},
        {"a fraction without digits", {"'2025-03-01T09:30:00.Z'\n", "", 0}, BackupStatus{BackupStates::Unknown{}}},
        {"no schema", {"", "No such schema “org.gnome.DejaDup”\n", 1}, std::nullopt},
        {"gsettings failing otherwise", {"", "dconf trouble", 1}, BackupStatus{BackupStates::Unknown{}}},
        {"no gsettings", {"", "", -1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCommandRunner runner;
        RepeatingFailure failures;
        runner.answer(BackupReading::kGsettings, kLastBackup, c.result);
        EXPECT_EQ(BackupReading::readDejaDup(runner, failures), c.status);
    }
}

TEST(BackupReadingTest, DejaDupThenTimeMachineThenNothing) {
    test::TempFolder root;
    test::ScopedSystemRoot systemRoot(root.path());
    test::FakeCommandRunner runner;
    RepeatingFailure failures;
    runner.answer(BackupReading::kGsettings, kLastBackup, {"", "No such schema “org.gnome.DejaDup”", 1});
    // No backup tool here at all: nothing, and nothing is run but gsettings.
    EXPECT_EQ(BackupReading::read(runner, failures), std::nullopt);
    EXPECT_EQ(runner.calls().size(), 1u);

    // Time Machine's tool is there: its answers count.
    const std::string tool = root.write("usr/bin/tmutil", "#!/bin/sh\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    runner.answer(BackupReading::kTmutil, {"destinationinfo"}, {"No destinations configured\n", "", 0});
    EXPECT_EQ(BackupReading::read(runner, failures), std::optional<BackupStatus>(BackupStates::NotConfigured{}));

    // Déjà Dup installed wins.
    runner.answer(BackupReading::kGsettings, kLastBackup, {"''", "", 0});
    EXPECT_EQ(BackupReading::read(runner, failures), std::optional<BackupStatus>(BackupStates::NotConfigured{}));
    EXPECT_EQ(runner.calls().back().executable, BackupReading::kGsettings);

    // An unreadable answer is logged once, however often it repeats.
    Log::clearRecent();
    runner.answer(BackupReading::kGsettings, kLastBackup, {"'yesterday'", "", 0});
    for (int i = 0; i < 3; ++i) BackupReading::read(runner, failures);
    EXPECT_EQ(test::logLinesContaining("The backup tool's last backup has no readable date"), 1);
}

}  // namespace
}  // namespace backupReadingTest
}  // namespace vantry
