/*
 * Decides by plain comparisons whether a scheduled clean is due, covers a target or found enough,
 * and words its notification.
 */
#include "clean/SmartPlungePolicy.h"

#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry::SmartPlungePolicy {

bool isDue(SmartPlungeSchedule schedule, std::optional<Date> lastRunAt, Date now) {
    auto period = periodSeconds(schedule);
    if (!period) return false;
    if (!lastRunAt) return true;
    // With a last run dated after now, say because the clock was set back, elapsed is 0 rather
    // than negative.
    const Date earlier = std::min(now, *lastRunAt);
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - earlier).count();
    // The bound is inclusive: daily is due at 86,400 seconds, not at 86,399.
    return *period <= elapsed;
}

bool includes(CleanTarget target, const std::set<SmartPlungeGroup>& enabledGroups) {
    auto group = smartPlungeGroup(target);
    return group && enabledGroups.contains(*group);
}

bool clearsFloor(std::int64_t bytes) { return bytes >= floorBytes; }

std::string receiptTitle() { return "Scheduled clean"; }

std::string receiptBody(std::int64_t freedBytes) {
    if (freedBytes < 1) return "Nothing could be freed this time. The details are in Clean.";
    return "Freed " + formatByteCount(freedBytes) + ". The receipt is in Clean.";
}

}  // namespace vantry::SmartPlungePolicy
