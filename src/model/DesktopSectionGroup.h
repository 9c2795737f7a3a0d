#pragma once

#include "model/DesktopSection.h"
#include "model/FeatureFlag.h"

#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace vantry {

// One heading of the main window's sidebar with its pages. The sidebar, the
// status menu and the Go menu all list pages through these groups.
struct DesktopSectionGroup {
    std::string_view id;
    std::optional<std::string_view> title;  // none for the first group
    std::vector<DesktopSection> sections;

    friend bool operator==(const DesktopSectionGroup&, const DesktopSectionGroup&) = default;

    // Every group with every page, in sidebar order. `ask` is in none.
    static const std::vector<DesktopSectionGroup>& all();
    // The groups with the pages the enabled flags allow; a group left
    // without pages is dropped.
    static std::vector<DesktopSectionGroup> visible(const std::set<FeatureFlag>& enabled);
    // The pages of the visible groups, one list, in order.
    static std::vector<DesktopSection> flatSections(const std::set<FeatureFlag>& enabled);
};

// The pages of the sidebar for the enabled flags (the flattened groups).
inline std::vector<DesktopSection> sidebarSections(const std::set<FeatureFlag>& enabled) {
    return DesktopSectionGroup::flatSections(enabled);
}

}  // namespace vantry
