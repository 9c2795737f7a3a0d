#pragma once

#include "model/Prediction.h"
#include "model/Snapshot.h"
#include "model/TrendPoint.h"
#include "platform/MemoryCondition.h"
#include "platform/PreferenceDomain.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vantry {

// The two free-memory floors, scaled with the installed memory.
struct MemoryFloors {
    double clogGB = 1.5;
    double backupGB = 3.0;
};
MemoryFloors memoryFloors(double totalGB);

// The seven memory figures of a snapshot, in GB of 10^9 bytes, from the
// kernel (DESIGN decision 6). A failed read leaves totalGB at 0.
Snapshot readMemorySnapshotCounters(std::string_view root = {});

// Health from the free memory, the compressed share and the kernel's level
// as a floor. A reading whose total is not known (the counters could not be
// read) is `unknown`, whatever else it holds: a zero must never look like an
// emergency that makes the app act.
Health memoryHealth(const Snapshot& reading, MemoryPressureLevel kernelLevel);

// The level a snapshot reports: the kernel's when known, else the health's.
MemoryPressureLevel snapshotPressureLevel(Health health, MemoryPressureLevel kernelLevel);

// Minutes until free memory reaches the clog floor when it is falling fast
// (the last 20 points, at least 8, the two halves' means).
std::optional<Prediction> predictClog(const std::vector<TrendPoint>& trend, double freeGB, double totalGB);

inline constexpr const char* kTrendKey = "vantry.trend.v1";
inline constexpr std::size_t kTrendCapacity = 240;

// The stored free-memory trend; empty when absent, not data or undecodable.
std::vector<TrendPoint> loadTrend(const PreferenceDomain& defaults);
// Stores the last 240 points as compact JSON data; an empty trend keeps
// what is stored.
void saveTrend(const std::vector<TrendPoint>& trend, PreferenceDomain& defaults);

}  // namespace vantry
