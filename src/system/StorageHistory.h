#pragma once

#include "base/Dates.h"
#include "model/StorageSample.h"
#include "platform/PreferenceDomain.h"

#include <unicode/calendar.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantry {

// The startup volume's free space, one sample per calendar day for up to 400
// days, in the defaults under "vantry.disk.storageHistory" (data holding a
// JSON array, oldest first). Bytes that do not decode are copied once to
// "vantry.disk.storageHistory.backup" and never overwritten there.
namespace StorageHistory {

inline constexpr const char* kKey = "vantry.disk.storageHistory";
inline constexpr const char* kBackupKey = "vantry.disk.storageHistory.backup";
inline constexpr std::size_t kCapacity = 400;
inline constexpr double kRefreshSeconds = 3600;

// The stored history sorted by date; empty when nothing (decodable) is stored.
std::vector<StorageSample> load(PreferenceDomain& defaults);
// Writes the newest 400 samples.
void save(const std::vector<StorageSample>& history, PreferenceDomain& defaults);
// Considers a reading of the free bytes and returns the history afterwards:
// each day keeps its latest reading, refreshed at most once an hour; an
// absent figure is skipped.
std::vector<StorageSample> record(std::optional<std::int64_t> freeBytes, Date now, PreferenceDomain& defaults,
                                  const icu::Calendar& calendar);

}  // namespace StorageHistory

}  // namespace vantry
