#pragma once

#include "base/Dates.h"
#include "model/Snapshot.h"
#include "platform/MemoryCondition.h"
#include "platform/PreferenceDomain.h"
#include "ui/ActReceipt.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>

namespace vantry {

// The memory readings saved just before the user restarts from the app,
// kept in the defaults under "vantry.restart.before" as data holding JSON
// with exactly "freeGB", "swapGB", "pressure" (the level's raw text),
// "bootTime" and "takenAt" (seconds since 2001-01-01 UTC).
struct RestartReadings {
    static constexpr const char* kKey = "vantry.restart.before";

    double freeGB = 0;
    double swapGB = 0;
    MemoryPressureLevel pressure = MemoryPressureLevel::unknown;
    Date bootTime{};
    Date takenAt{};

    // Replaces any earlier record; an encoding failure is logged and leaves it.
    static void save(const RestartReadings& readings, PreferenceDomain& defaults);
    // The record, removed before it is decoded: taken at most once, and a
    // record that does not decode is dropped.
    static std::optional<RestartReadings> takeSaved(PreferenceDomain& defaults);

    friend bool operator==(const RestartReadings&, const RestartReadings&) = default;
};

void to_json(nlohmann::json& json, const RestartReadings& readings);
void from_json(const nlohmann::json& json, RestartReadings& readings);

// How far the boot time must move to count as a restart: the kernel's boot
// time is derived from two clocks and wanders by a second or so.
inline constexpr std::chrono::seconds kRestartBootShift{60};

// The "Restarted" receipt: only when the machine booted more than a minute
// after the saved boot time and the readings are less than 30 minutes old,
// from the free-memory, swap and short-of-memory lines that changed enough.
// `kernelPressure` stands for the pressure now unless it is unknown.
std::optional<ActReceipt> restartReceipt(const std::optional<RestartReadings>& saved, std::optional<Date> bootTime,
                                         Date now, const Snapshot& memory, MemoryPressureLevel kernelPressure);

}  // namespace vantry
