/*
 * Turns readings about the drive, its space, restore points and backups into verdicts, and hands a
 * reader's error back unchanged. Free space and purgeable space each call their own reader for the
 * same kind of volume figures. judgedSetUp() stands apart from the probes: it reduces backup facts
 * to the same bool-or-error result that the backup check's reader returns.
 */
#include "checkup/StorageChecks.h"

#include "base/CountWording.h"

#include "ui/ByteCountFormatter.h"

namespace vantry {

namespace {

using Kind = Reading::ValueKind;

std::string fileSize(std::int64_t bytes) { return ByteCountFormatter().string(bytes); }

}  // namespace

// True is the bad answer here, so a reader must report "failing" and not "healthy". The critical
// verdict has no action; the advice to copy files is in the sentence.
ProbeResult DriveHealthCheck::probe(const ProbeContext&) const {
    auto failing = failing_();
    if (!failing) return std::unexpected(failing.error());
    if (*failing)
        return judged(*this, "Failing",
                      "The drive checks itself, and it says it is failing. Copy anything you care about onto another "
                      "disk today.",
                      Kind::state, Severity::critical, EvidenceClass::measured);
    return judged(*this, "None reported", "The drive checks itself, and it reports no faults.", Kind::state,
                  Severity::info, EvidenceClass::measured);
}

ProbeResult FreeSpaceCheck::probe(const ProbeContext&) const {
    auto space = space_();
    if (!space) return std::unexpected(space.error());
    // This guards the division below: a total of zero or less is reported as an unreadable result
    // instead of producing a meaningless share.
    if (space->total < 1) return std::unexpected(ProbeError::unrecognisedOutput("statvfs", "zero capacity"));
    const double free = static_cast<double>(space->importantAvailable) / static_cast<double>(space->total);
    const std::string value = fileSize(space->importantAvailable) + " of " + fileSize(space->total);
    // The limit itself passes: 45 of 500 is 0.09 and warns, while 50 of 500 is 0.1 and does not.
    // The value text is the same either way.
    if (free < 0.1)
        return judged(*this, value, "Below 10% free, the system starts struggling.", Kind::measurement, Severity::warning,
                      EvidenceClass::derived, ActionVerb::navigate("Open Disk", CheckupDestination::disk));
    return judged(*this, value, "Room to work with.", Kind::measurement, Severity::info, EvidenceClass::derived);
}

// Informational in both branches. Anything below one byte, including a negative figure, reads
// "None".
ProbeResult PurgeableCheck::probe(const ProbeContext&) const {
    auto space = space_();
    if (!space) return std::unexpected(space.error());
    if (space->purgeable < 1)
        return judged(*this, "None", "All the space the system reports as available really is available.", Kind::count,
                      Severity::info, EvidenceClass::derived);
    return judged(*this, fileSize(space->purgeable),
                  "Space the system is already prepared to hand back on its own the moment something needs it.",
                  Kind::count, Severity::info, EvidenceClass::derived);
}

// The number is shown but never judged, so zero restore points is also info and reads "0 restore
// points".
ProbeResult LocalSnapshotCheck::probe(const ProbeContext&) const {
    auto count = count_();
    if (!count) return std::unexpected(count.error());
    const std::string value =
        formatCountMessage("{count, plural, one {# restore point} other {# restore points}}", *count);
    return judged(*this, value, "The system does not report how much space these hold.", Kind::count, Severity::info,
                  EvidenceClass::measured);
}

ProbeResult TimeMachineCheck::probe(const ProbeContext&) const {
    auto configured = configured_();
    if (!configured) return std::unexpected(configured.error());
    if (*configured)
        return judged(*this, "Set up", "This computer has somewhere to back up to.", Kind::state, Severity::info,
                      EvidenceClass::measured);
    return judged(*this, "Not set up", "Nothing on this computer is backed up.", Kind::state, Severity::warning,
                  EvidenceClass::measured, ActionVerb::settings(SettingsPane::timeMachine, "Set up backups"));
}

// The tests go from the surest answer to the least sure. A known destination settles it whatever
// the status says; only without one does the status matter.
std::expected<bool, ProbeError> TimeMachineCheck::judgedSetUp(const std::optional<BackupReading::Facts>& facts) {
    if (!facts) return std::unexpected(ProbeError::toolMissing("a backup tool this app can read (Déjà Dup or Timeshift)"));
    if (facts->destinationSetUp) return true;
    // An unknown status must become an error before the last line, which would otherwise count it
    // as set up, because that line accepts every status except NotConfigured.
    if (std::holds_alternative<BackupStates::Unknown>(facts->status))
        return std::unexpected(ProbeError::pathUnreadable("the backup tool's settings", ""));
    return !std::holds_alternative<BackupStates::NotConfigured>(facts->status);
}

}  // namespace vantry
