#include "model/DesktopSectionGroup.h"

namespace vantry {

const std::vector<DesktopSectionGroup>& DesktopSectionGroup::all() {
    using enum DesktopSection;
    static const std::vector<DesktopSectionGroup> groups{
        {"top", std::nullopt, {dashboard}},
        {"files", "Your files", {clean, disk}},
        {"apps", "Apps", {apps, updates, startup, leftovers}},
        {"browsers", "Browsers", {browserProfiles, browserExtensions}},
        {"mac", "This Computer", {checkup, appsRunning, network, devices, system}},
        {"tail", "Vantry", {toolbox, fleet, developer}},
    };
    return groups;
}

std::vector<DesktopSectionGroup> DesktopSectionGroup::visible(const std::set<FeatureFlag>& enabled) {
    std::vector<DesktopSectionGroup> shown;
    for (const auto& group : all()) {
        DesktopSectionGroup kept{group.id, group.title, {}};
        for (DesktopSection section : group.sections) {
            if (isAllowed(section, enabled)) kept.sections.push_back(section);
        }
        if (!kept.sections.empty()) shown.push_back(std::move(kept));
    }
    return shown;
}

std::vector<DesktopSection> DesktopSectionGroup::flatSections(const std::set<FeatureFlag>& enabled) {
    std::vector<DesktopSection> sections;
    for (const auto& group : visible(enabled)) sections.insert(sections.end(), group.sections.begin(), group.sections.end());
    return sections;
}

}  // namespace vantry
