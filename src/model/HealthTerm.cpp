#include "model/HealthTerm.h"

namespace vantry {

namespace {

constexpr double kSmallestDominantTerm = 6.0;

}  // namespace

int healthPenaltyWeight(HealthPenalty cause) {
    switch (cause) {
        case HealthPenalty::memoryPressure: return 35;
        case HealthPenalty::cpuLoad: return 25;
        case HealthPenalty::swapping: return 15;
        case HealthPenalty::diskAlmostFull: return 15;
        case HealthPenalty::runningHot: return 10;
    }
    return 0;
}

std::string_view healthPenaltyTitle(HealthPenalty cause) {
    switch (cause) {
        case HealthPenalty::memoryPressure: return "Memory pressure";
        case HealthPenalty::cpuLoad: return "CPU load";
        case HealthPenalty::swapping: return "Swapping";
        case HealthPenalty::diskAlmostFull: return "Disk almost full";
        case HealthPenalty::runningHot: return "Running hot";
    }
    return "";
}

std::optional<HealthPenalty> dominantHealthCause(const std::vector<HealthTerm>& terms) {
    const HealthTerm* best = nullptr;
    for (const auto& term : terms) {
        if (!(term.penalty >= kSmallestDominantTerm)) continue;
        if (!best || term.penalty > best->penalty ||
            (term.penalty == best->penalty && healthPenaltyWeight(term.cause) > healthPenaltyWeight(best->cause))) {
            best = &term;
        }
    }
    if (!best) return std::nullopt;
    return best->cause;
}

}  // namespace vantry
