#pragma once

#include <optional>
#include <string>

namespace vantry {

// What takes points off the health score.
enum class HealthPenalty { memoryPressure, cpuLoad, swapping, diskAlmostFull, runningHot };

// One term of the health score's breakdown: points subtracted from 100.
struct HealthTerm {
    HealthPenalty cause = HealthPenalty::memoryPressure;
    double penalty = 0;
    std::optional<std::string> measured;
    friend bool operator==(const HealthTerm&, const HealthTerm&) = default;
};

}  // namespace vantry
