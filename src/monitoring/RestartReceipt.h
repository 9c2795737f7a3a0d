#pragma once

#include "base/Dates.h"
#include "model/Snapshot.h"
#include "platform/MemoryCondition.h"
#include "ui/ActReceipt.h"

#include <optional>

namespace vantry {

class PreferenceDomain;

// The memory readings saved before a restart was advised.
struct RestartReadings {
    double freeGB = 0;
    double swapGB = 0;
    MemoryPressureLevel pressure = MemoryPressureLevel::unknown;
    Date bootTime{};
    Date takenAt{};
};

// Saves the readings as JSON data under "vantry.restart.before" of the store
// ("freeGB", "swapGB", "pressure" as its raw text, "bootTime" and "takenAt" as
// seconds since 2001-01-01 UTC), replacing an earlier record. Readings that
// are not finite numbers cannot be encoded: nothing is stored, and that is
// logged (category "memory"). True when stored.
bool saveRestartReadings(const RestartReadings& readings, PreferenceDomain& store);
inline constexpr const char* kRestartReadingsKey = "vantry.restart.before";

// The "Restarted" receipt: only when the machine booted after the readings
// were saved and they are less than 30 minutes old, from the free-memory,
// swap and short-of-memory lines that changed enough. `kernelPressure`
// stands for the pressure now unless it is unknown.
std::optional<ActReceipt> restartReceipt(const std::optional<RestartReadings>& saved, std::optional<Date> bootTime,
                                         Date now, const Snapshot& memory, MemoryPressureLevel kernelPressure);

}  // namespace vantry
