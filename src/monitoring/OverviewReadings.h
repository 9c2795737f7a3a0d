#pragma once

#include "base/Dates.h"
#include "monitoring/BackupStatus.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The Time Machine state through "/usr/bin/tmutil": "destinationinfo", then
// "status", then "latestbackup". A run that fails (the tool is missing on
// Linux) or output that does not parse gives `Unknown` and an error line,
// written only when `failures` has not logged that cause already.
BackupStatus readBackupStatus(CommandRunner& runner, RepeatingFailure& failures);

// "Running = 1;" with an optional "Percent = ..." of `tmutil status`; nothing
// when the output says neither running nor idle.
std::optional<BackupStates::Running> parseBackupRunning(std::string_view statusOutput, bool& parsed);
// The date of "…/YYYY-MM-DD-HHMMSS[.backup]" (local time) of `tmutil latestbackup`.
std::optional<Date> parseLatestBackupDate(std::string_view output);

// Whether the awake history is read on this overview tick: not while one
// reading is in flight, and at most every 300 s.
bool awakeReadingDue(const std::optional<Date>& awakeReadAt, Date now, bool inFlight);

}  // namespace vantry
