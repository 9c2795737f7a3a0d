#include "model/DesktopSection.h"

namespace vantry {

namespace {

struct SectionFace {
    std::string_view title;
    std::string_view symbol;
};

// Indexed by the section's declaration order.
constexpr std::array<SectionFace, kAllDesktopSections.size()> kFaces{{
    {"Overview", "gauge.with.dots.needle.67percent"},
    {"Ask Vantry", "sparkle"},
    {"Running now", "square.grid.2x2"},
    {"AI", "sparkles"},
    {"Explore", "magnifyingglass"},
    {"Developer", "chevron.left.forwardslash.chevron.right"},
    {"Installed", "app.badge"},
    {"Updates", "arrow.down.circle"},
    {"Opens at login", "power"},
    {"Leftovers", "archivebox"},
    {"Devices", "cable.connector"},
    {"Network", "network"},
    {"Checkup", "cross.case"},
    {"Clean", "bubbles.and.sparkles"},
    {"Profiles", "person.2"},
    {"Extensions", "puzzlepiece.extension"},
    {"Tools", "wrench.and.screwdriver"},
    {"System", "gearshape.2"},
}};

}  // namespace

std::string_view title(DesktopSection section) { return kFaces[static_cast<std::size_t>(section)].title; }

std::string_view symbol(DesktopSection section) { return kFaces[static_cast<std::size_t>(section)].symbol; }

std::optional<FeatureFlag> gatingFlag(DesktopSection section) {
    switch (section) {
        case DesktopSection::fleet: return FeatureFlag::aiTab;
        case DesktopSection::network: return FeatureFlag::network;
        case DesktopSection::developer: return FeatureFlag::developer;
        default: return std::nullopt;
    }
}

bool isAllowed(DesktopSection section, const std::set<FeatureFlag>& enabled) {
    auto flag = gatingFlag(section);
    return !flag || enabled.contains(*flag);
}

}  // namespace vantry
