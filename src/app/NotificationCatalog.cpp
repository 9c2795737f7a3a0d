#include "app/NotificationCatalog.h"

#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry::NotificationCatalog {

const std::array<Category, 3>& categories() {
    static const std::array<Category, 3> table{{
        {kFreeSpaceCategory, {{kFreeSpaceNowAction, "Free space now"}}},
        {kLeftoversCategory, {{kLeftoversMoveAction, "See what stayed"}, {kLeftoversSkipAction, "Skip"}}},
        {kLeftoversAccessCategory, {{kLeftoversGrantAction, "Open Settings"}, {kLeftoversAccessSkipAction, "Skip"}}},
    }};
    return table;
}

std::vector<Action> actionsOf(std::string_view category) {
    const auto& table = categories();
    auto found = std::find_if(table.begin(), table.end(), [&](const Category& c) { return c.identifier == category; });
    return found == table.end() ? std::vector<Action>{} : found->actions;
}

std::string backupBody(const Prediction& prediction, const std::string& locale) {
    const double amount = std::max(0.0, prediction.minutes * prediction.dropPerMin);
    const std::string time = approximateMinutesText(prediction.minutes);
    const std::string tail = " \u2014 open Vantry to free space safely.";
    if (amount >= 0.5) return "About " + formatSizeGB(amount, locale) + " of free memory will be gone in " + time + tail;
    return "Heading toward a freeze in " + time + tail;
}

bool isSwapping(const Snapshot& snapshot) { return snapshot.swapUsedGB > 0; }

std::string_view sustainedTitle(bool swapping) { return swapping ? kSustainedTitle : kSustainedLowTitle; }

std::string sustainedBody(const std::optional<Hog>& hog, bool swapping, const std::string& locale) {
    if (!hog) {
        return swapping ? "Memory is critically low and your computer is swapping to disk."
                        : "Memory is critically low.";
    }
    return hog->name + " is using " + formatSizeGB(hog->gb, locale) + " \u2014 memory is critically low.";
}

}  // namespace vantry::NotificationCatalog
