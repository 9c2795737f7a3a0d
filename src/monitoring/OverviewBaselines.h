#pragma once

#include "base/Dates.h"
#include "model/Snapshot.h"
#include "platform/PreferenceDomain.h"
#include "system/SystemVitals.h"
#include "system/Usual.h"

#include <unicode/calendar.h>

#include <map>
#include <string>
#include <vector>

namespace vantry {

// What is usual for each overview reading: one concern value (0 nothing to
// worry about … 1 as bad as it gets) a day for the last 90 days, per reading
// id ("storage", "speed", "battery"; other ids are kept as they are). Kept
// in the defaults under "vantry.overview.baselines" as data holding a JSON
// object of arrays of {"at": internet date-time in UTC, "concern": number},
// oldest first. Bytes that do not decode are copied once to
// "vantry.overview.baselines.backup" and never overwritten there.
namespace OverviewBaselines {

using Table = std::map<std::string, std::vector<BaselineDay>>;

inline constexpr const char* kKey = "vantry.overview.baselines";
inline constexpr const char* kBackupKey = "vantry.overview.baselines.backup";
inline constexpr std::size_t kDayLimit = 90;
inline constexpr double kRecordGapSeconds = 3600;

// The stored table, each reading's days sorted by date; empty when nothing
// (decodable) is stored.
Table load(PreferenceDomain& defaults);
// Keeps each reading's newest 90 days and leaves out readings with none.
void save(const Table& table, PreferenceDomain& defaults);
// Records each reading's concern (clamped to 0…1) as today's value: a
// reading recorded less than an hour ago on the same day is skipped, one on
// the same day replaces that day's value, a later day is appended. Returns
// the whole table. Recordings run one at a time across the process: a
// second one waits for the first to have saved, so none is lost.
Table record(const std::map<std::string, double>& readings, Date now, PreferenceDomain& defaults,
             const icu::Calendar& calendar);
// The concerns of the latest samples: "storage" (used share of the startup
// disk) once its size is known, "speed" (by memory pressure and swap) once
// memory was read, "battery" (charge used) with a battery.
std::map<std::string, double> todaysConcerns(const VitalsSnapshot& vitals, const Snapshot& memory);

}  // namespace OverviewBaselines

}  // namespace vantry
