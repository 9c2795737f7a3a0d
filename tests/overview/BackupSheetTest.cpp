#include "MetricSheetFixture.h"

#include <gtest/gtest.h>

#include <chrono>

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
    EXPECT_EQ(content.provenance, "Déjà Dup settings · did not answer");
    // An instrument with nothing to draw: no chart in any case.
    content = backupContent(tileOf(MetricDomain::backup, {MetricInstrument::Unread{}}), backup(BackupStates::Running{0.5}));
    EXPECT_FALSE(content.chart);

    // No backup tool here, or settings this desktop cannot open: nothing to open.
    content = backupContent(tileOf(MetricDomain::backup), backup(std::nullopt));
    EXPECT_EQ(content.cause, "Vantry could not read your backups");
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(backupContent(tileOf(MetricDomain::backup), backup(BackupStates::NotConfigured{}, false)).subject);
}

}  // namespace
}  // namespace backupSheetTest
}  // namespace vantry
