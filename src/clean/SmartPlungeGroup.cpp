/*
 * Maps the groups to their descriptions and targets, and a target back to its group. The sets in
 * plungeTargets are the one source: smartPlungeGroup searches them instead of keeping a second
 * table, so moving a target between sets changes both directions.
 */
#include "clean/SmartPlungeGroup.h"

namespace vantry {

std::string summary(SmartPlungeGroup group) {
    switch (group) {
        case SmartPlungeGroup::rebuilt: return "Temporary files your apps make again";
        case SmartPlungeGroup::browsers: return "Pages your browsers saved to load faster";
        case SmartPlungeGroup::logs: return "Notes apps write when something goes wrong";
        case SmartPlungeGroup::leftovers: return "Leftovers from apps you've deleted";
        case SmartPlungeGroup::developer: return "Build files your developer tools make again";
    }
    // Reached for a value outside the five cases, such as one cast from an integer.
    return {};
}

const std::set<CleanTarget>& plungeTargets(SmartPlungeGroup group) {
    using enum CleanTarget;
    // The sets are built once and live until exit, so the returned reference does not dangle.
    static const std::set<CleanTarget> rebuilt{appCaches, containerCaches, savedWindowStates, thumbnailCaches};
    static const std::set<CleanTarget> browsers{safariCache, chromeFamilyCaches, firefoxCache, staleBrowserUpdaters};
    static const std::set<CleanTarget> logs{appLogs, crashReports};
    static const std::set<CleanTarget> leftovers{orphanedAppData};
    static const std::set<CleanTarget> developer{devToolCaches, aiToolCaches};
    switch (group) {
        case SmartPlungeGroup::rebuilt: return rebuilt;
        case SmartPlungeGroup::browsers: return browsers;
        case SmartPlungeGroup::logs: return logs;
        case SmartPlungeGroup::leftovers: return leftovers;
        case SmartPlungeGroup::developer: return developer;
    }
    return rebuilt;
}

std::optional<SmartPlungeGroup> smartPlungeGroup(CleanTarget target) {
    // The first match wins, so a target put in two sets would be reported under the earlier group
    // alone.
    for (auto group : allCases<SmartPlungeGroup>()) {
        if (plungeTargets(group).contains(target)) return group;
    }
    return std::nullopt;
}

}  // namespace vantry
