#include "overview/MetricSheetBuilders.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantry {

namespace {

constexpr int kStaleDays = 7;

const char* const kSettingsDetail = "Opens the desktop's backup settings. Vantry changes nothing itself.";

MetricSheetContent::Subject settingsSubject(std::string title) {
    return {.title = std::move(title),
            .detail = kSettingsDetail,
            .iconPath = std::nullopt,
            .actionLabel = "Open",
            .action = MetricSheetActions::OpenBackupSettings{}};
}

}  // namespace

MetricSheetContent backupContent(const MetricTile& tile, const BackupSheetReadings& in) {
    MetricSheetContent content;
    content.about = "This watches your backups, the copy of this computer that lives on another disk. It is the one "
                    "thing on this page that protects you from losing anything. Nothing is broken.";
    // Credited to the tool whose records the reading came from.
    const std::string source = !in.tool                             ? std::string("The backup tool's records")
                               : *in.tool == BackupTool::timeshift ? std::string("Timeshift's records")
                                                                   : std::string("Déjà Dup settings");
    content.provenance = source + " · last backup · read-only";
    content.linkTitle = "Show system details";

    // No backup tool on this computer reads as no answer, with nothing to open.
    const BackupStatus status = in.backup.value_or(BackupStatus{BackupStates::Unknown{}});
    const bool offerSettings = in.backup.has_value() && in.canOpenSettings;

    if (std::holds_alternative<BackupStates::Unknown>(status)) {
        content.cause = in.tool ? std::string("Vantry could not read ") + backupToolName(*in.tool)
                                : std::string("Vantry could not read your backups");
        content.consequence = "The system did not answer when Vantry asked about backups. The usual reason is that the "
                              "backup drive is not connected right now. It says nothing about whether this computer "
                              "is backed up, so open your backup tool to see for yourself.";
        content.provenance = source + " · did not answer";
        if (offerSettings) {
            content.subjectLabel = "What to do";
            content.subject = settingsSubject("Open your backup settings");
        }
        return content;
    }

    if (const auto* running = std::get_if<BackupStates::Running>(&status)) {
        content.cause = "A backup is running now";
        content.consequence = "It will finish on its own. Backups run slower the first time and get quicker after that.";
        if (running->progress && std::isfinite(*running->progress)) {
            const double percent = std::clamp(*running->progress, 0.0, 1.0) * 100;
            content.breakdown.push_back(
                {"progress", "Done so far", std::to_string(std::lround(percent)) + "%", std::nullopt, false});
        }
    } else if (const auto* idle = std::get_if<BackupStates::Idle>(&status)) {
        const double days = std::chrono::duration<double>(in.now - idle->latest).count() / 86400;
        const std::string date = sheetDateTime(idle->latest, in.locale, in.timeZone);
        if (days < kStaleDays) {
            content.cause = "This computer is backed up";
            content.consequence = "Everything up to " + date + " is safe somewhere other than this disk.";
        } else {
            content.cause = "The last backup is getting old";
            content.consequence = "Anything you have changed since " + date +
                                  " is not in it yet. Connect the backup drive when you can.";
        }
        // A date ahead of the clock counts as today.
        const std::string ago = days < 1 ? "today" : std::to_string(static_cast<long long>(std::floor(days))) + "d ago";
        content.breakdown.push_back({"latest", "Finished", ago, date, false});
    } else {
        content.cause = "There is no backup of this computer";
        content.consequence = "If the disk fails or the computer is lost, everything on it goes with it. A backup "
                              "needs one spare drive and about an hour to catch up.";
        if (offerSettings) {
            content.subjectLabel = "What to do";
            content.subject = settingsSubject("Set up backups");
        }
    }
    if (!content.breakdown.empty()) content.breakdownLabel = "The backup";
    if (tile.instrument.hasReading())
        content.chart = MetricSheetContent::Chart{
            .label = "How fresh",
            .instrument = tile.instrument,
            .axis = {},
            .legend = "Full is a backup from today; empty is " + std::to_string(kStaleDays) + " days old."};
    return content;
}

}  // namespace vantry
