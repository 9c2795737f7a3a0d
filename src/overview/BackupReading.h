#pragma once

#include "base/Dates.h"
#include "monitoring/BackupStatus.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"

#include <optional>
#include <string_view>

namespace vantry {

// The overview's backup reading on this computer. Déjà Dup, the desktop's
// backup tool, when its settings schema is installed ("last-backup" through
// gsettings: never backed up is not configured, else idle since that date);
// else Time Machine's tool when it is there; else nothing, because this
// computer has no backup tool to ask (no backup card, task or check).
namespace BackupReading {

inline constexpr const char* kGsettings = "/usr/bin/gsettings";
inline constexpr const char* kTmutil = "/usr/bin/tmutil";

std::optional<BackupStatus> read(CommandRunner& runner, RepeatingFailure& failures);

// Déjà Dup alone: nothing when its schema (or gsettings) is missing;
// unknown, logged once per cause, when the answer cannot be read.
std::optional<BackupStatus> readDejaDup(CommandRunner& runner, RepeatingFailure& failures);

// A GVariant string holding an ISO 8601 date ("'2024-03-01T09:30:00.123456Z'",
// fractions and offsets allowed); an empty string ("''") is no date.
std::optional<Date> parseLastBackup(std::string_view gvariant, bool& empty);

}  // namespace BackupReading

}  // namespace vantry
