/*
 * Turns a schedule into its label, its word in running text and its length. periodSeconds builds
 * on dayCount, so a cadence's length is set in one place.
 */
#include "clean/SmartPlungeSchedule.h"

namespace vantry {

std::string title(SmartPlungeSchedule schedule) {
    switch (schedule) {
        case SmartPlungeSchedule::off: return "Off";
        case SmartPlungeSchedule::daily: return "Daily";
        case SmartPlungeSchedule::weekly: return "Weekly";
        case SmartPlungeSchedule::monthly: return "Monthly";
    }
    return {};
}

std::string cadenceWord(SmartPlungeSchedule schedule) {
    if (schedule == SmartPlungeSchedule::off) return "manual";
    return std::string(rawValue(schedule));
}

std::optional<int> dayCount(SmartPlungeSchedule schedule) {
    switch (schedule) {
        case SmartPlungeSchedule::off: return std::nullopt;
        case SmartPlungeSchedule::daily: return 1;
        case SmartPlungeSchedule::weekly: return 7;
        case SmartPlungeSchedule::monthly: return 30;
    }
    return std::nullopt;
}

std::optional<std::int64_t> periodSeconds(SmartPlungeSchedule schedule) {
    auto days = dayCount(schedule);
    if (!days) return std::nullopt;
    // Widened before multiplying, so the product is 64-bit; weekly gives 7 times 86,400, which is
    // 604,800.
    return std::int64_t{*days} * 86'400;
}

}  // namespace vantry
