#include "app/MenuCommands.h"

#include "model/DesktopSectionGroup.h"

namespace vantry {

std::vector<GoMenuItem> goMenuItems(const std::set<FeatureFlag>& enabled) {
    std::vector<GoMenuItem> items;
    int index = 0;
    for (DesktopSection section : DesktopSectionGroup::flatSections(enabled)) {
        items.push_back({section, title(section), goShortcutKeys(index++)});
    }
    return items;
}

std::string goShortcutKeys(int index) {
    if (index < 0 || index > 8) return {};
    return "Ctrl+" + std::to_string(index + 1);
}

bool reviewSelectedFilesEnabled(const DiskSelection& selection) { return !selection.empty(); }

bool offersSafeReclaim(const Snapshot& reading) {
    // Written so that NaN fails the comparison.
    return !reading.safeReclaimPids.empty() && reading.safeReclaimGB >= 0.1;
}

}  // namespace vantry
