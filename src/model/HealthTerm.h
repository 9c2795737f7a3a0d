#pragma once

#include "base/RawEnum.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What takes points off the health score, in term order.
enum class HealthPenalty { memoryPressure, cpuLoad, swapping, diskAlmostFull, runningHot };

template <>
struct RawNames<HealthPenalty> {
    static constexpr std::array names{"memoryPressure", "cpuLoad", "swapping", "diskAlmostFull", "runningHot"};
};

// The most points a cause can take; the five add up to 100.
int healthPenaltyWeight(HealthPenalty cause);
// "Memory pressure", "CPU load", "Swapping", "Disk almost full", "Running hot".
std::string_view healthPenaltyTitle(HealthPenalty cause);

// One term of the health score's breakdown: points subtracted from 100.
struct HealthTerm {
    HealthPenalty cause = HealthPenalty::memoryPressure;
    double penalty = 0;
    std::optional<std::string> measured;
    friend bool operator==(const HealthTerm&, const HealthTerm&) = default;
};

// The term that best explains a low score: of the terms of at least 6
// points (in term order), the largest; on equal points the heavier cause,
// else the earlier term.
std::optional<HealthPenalty> dominantHealthCause(const std::vector<HealthTerm>& terms);

}  // namespace vantry
