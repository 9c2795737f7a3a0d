#pragma once

#include "daemon/DaemonConfig.h"
#include "privileged/CheckupReadings.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry::daemon {

// Every tool a checkup reading runs is ended after this long.
inline constexpr double kCheckupToolSeconds = 20;

// The checkup's root-only readings, each with fixed programs and fixed
// arguments (the root disk's device names come from sysfs, never from the
// caller): `nft -j list ruleset`, the listening TCP sockets and their
// programs, `smartctl -H -j /dev/<disk>` per disk under "/", `btrfs subvolume
// list -s /` or `lvs` for the root volume's snapshots, and the records
// systemd-pstore keeps. Files are read under the system root.
CheckupReadings collectCheckupReadings(const DaemonTools& tools, std::string_view systemRoot);

// Whether a ruleset (nft's JSON) filters what comes in: a chain on the input
// hook whose policy drops, or a rule of such a chain that drops or rejects.
// Nothing when the text is not nft's JSON.
std::optional<bool> rulesetFilters(std::string_view json);

// smartctl's verdict from its JSON: passed or not; nothing when the drive
// gave none (no SMART, or the answer is not smartctl's JSON).
std::optional<bool> smartctlPassed(std::string_view json);

// How many snapshots of the logical volume at `mapperPath` lvs lists in its
// JSON report; nothing when the report does not read.
std::optional<std::int64_t> lvmSnapshotCount(std::string_view json, std::string_view mapperPath);

}  // namespace vantry::daemon
