#include "MetricSheetFixture.h"

#include "overview/BackupReading.h"
#include "support/FakeCommandRunner.h"
#include "support/SnapshotDisks.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace vantry {
namespace backupSheetTest {
namespace {

using namespace metricsheettest;

// MARK: Backup

BackupSheetReadings backup(std::optional<BackupStatus> status, bool canOpen = true) {
    return {.backup = std::move(status),
            .now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + 12h,
            .canOpenSettings = canOpen,
            .locale = en,
            .timeZone = "UTC"};
}

TEST(BackupSheet, FiveSituations) {
    const Date now = backup(std::nullopt).now;
    const auto daysAgo = [&](double days) {
        return BackupStatus{BackupStates::Idle{now - std::chrono::duration_cast<Date::duration>(
                                                         std::chrono::duration<double>(days * 86400))}};
    };
    const struct {
        BackupStatus status;
        const char* cause;
        std::optional<std::string> finished;
        std::optional<std::string> subject;
    } cases[] = {
        {BackupStates::Running{0.415}, "A backup is running now", std::nullopt, std::nullopt},
        {daysAgo(0.125), "This computer is backed up", "today", std::nullopt},
        {daysAgo(6.9), "This computer is backed up", "6d ago", std::nullopt},
        {daysAgo(7.0), "The last backup is getting old", "7d ago", std::nullopt},
        {BackupStates::NotConfigured{}, "There is no backup of this computer", std::nullopt, "Set up backups"},
        {BackupStates::Unknown{}, "Vantry could not read your backups", std::nullopt, "Open your backup settings"},
    };
    for (const auto& c : cases) {
        const MetricSheetContent content = backupContent(tileOf(MetricDomain::backup), backup(c.status));
        EXPECT_EQ(content.cause, c.cause);
        const Row* latest = row(content, "latest");
        EXPECT_EQ(latest ? latest->value : std::nullopt, c.finished) << c.cause;
        EXPECT_EQ(content.subject ? std::optional(content.subject->title) : std::nullopt, c.subject) << c.cause;
        if (content.subject) {
            EXPECT_EQ(content.subject->action, MetricSheetAction(MetricSheetActions::OpenBackupSettings{}));
        }
    }
    const auto recent = backupContent(tileOf(MetricDomain::backup), backup(daysAgo(6.9)));
    EXPECT_EQ(row(recent, "latest")->detail, "Mar 3, 2026, 2:24\u202fPM");
    EXPECT_NE(recent.consequence.find("Mar 3, 2026, 2:24\u202fPM"), std::string::npos);
}

TEST(BackupSheet, ProgressChartAndWhatCanBeOpened) {
    auto content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Running{0.415}));
    EXPECT_EQ(row(content, "progress")->value, "42%");
    EXPECT_EQ(content.breakdownLabel, "The backup");
    ASSERT_TRUE(content.chart);
    EXPECT_EQ(content.chart->legend, "Full is a backup from today; empty is 7 days old.");

    content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Running{}));
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.breakdownLabel);

    // Unreadable: no chart even with a reading on the tile.
    content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Unknown{}));
    EXPECT_FALSE(content.chart);
    EXPECT_EQ(content.provenance, "The backup tool's records · did not answer");
    // An instrument with nothing to draw: no chart in any case.
    content = backupContent(tileOf(MetricDomain::backup, {MetricInstrument::Unread{}}), backup(BackupStates::Running{0.5}));
    EXPECT_FALSE(content.chart);

    // No backup tool here, or settings this desktop cannot open: nothing to open.
    content = backupContent(tileOf(MetricDomain::backup), backup(std::nullopt));
    EXPECT_EQ(content.cause, "Vantry could not read your backups");
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(backupContent(tileOf(MetricDomain::backup), backup(BackupStates::NotConfigured{}, false)).subject);
}

// The sheet credits the tool whose records gave the reading, from Timeshift's
// own run logs on a disk that is connected and not mounted to Déjà Dup's
// settings as a flatpak keeps them.
TEST(BackupSheet, NamesTheToolThatMadeTheCopy) {
    test::TempFolder home;
    test::ScopedEnv homeVariable("HOME", home.path());
    test::FakeCommandRunner noGsettings;
    RepeatingFailure failures;

    test::SnapshotDisks disks;
    disks.timeshift(test::SnapshotDisks::kUsbUuid, false);
    disks.root.write("var/log/timeshift/2026-03-07_10-00-00_backup.log",
                     "Created control file: /run/timeshift/1/backup/timeshift/snapshots/2026-03-07_10-00-00/info.json\n"
                     "RSYNC Snapshot saved successfully (41s)\n");
    auto facts = BackupReading::read(noGsettings, failures, disks.path());
    ASSERT_TRUE(facts);
    auto in = backup(facts->status);
    in.tool = facts->tool;
    auto content = backupContent(tileOf(MetricDomain::backup), in);
    EXPECT_EQ(content.cause, "This computer is backed up");
    EXPECT_EQ(content.provenance, "Timeshift's records · last backup · read-only");

    std::filesystem::remove(disks.root / "dev/disk/by-uuid/3333-usb");  // the disk taken away
    facts = BackupReading::read(noGsettings, failures, disks.path());
    ASSERT_TRUE(facts);
    in = backup(facts->status);
    in.tool = facts->tool;
    content = backupContent(tileOf(MetricDomain::backup), in);
    EXPECT_EQ(content.cause, "Vantry could not read Timeshift");
    EXPECT_EQ(content.provenance, "Timeshift's records · did not answer");

    test::TempFolder noTimeshift;
    home.write(".var/app/org.gnome.DejaDup/config/glib-2.0/settings/keyfile",
               "[org/gnome/deja-dup]\nlast-backup='2026-03-09T08:00:00Z'\n");
    facts = BackupReading::read(noGsettings, failures, noTimeshift.path());
    ASSERT_TRUE(facts);
    in = backup(facts->status);
    in.tool = facts->tool;
    content = backupContent(tileOf(MetricDomain::backup), in);
    EXPECT_EQ(content.cause, "This computer is backed up");
    EXPECT_EQ(content.provenance, "Déjà Dup settings · last backup · read-only");
}

}  // namespace
}  // namespace backupSheetTest
}  // namespace vantry
