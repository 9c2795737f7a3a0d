#include "app/DesktopNavigation.h"

namespace vantry {

DesktopSection effectiveSection(DesktopSection section, const std::set<FeatureFlag>& enabled) {
    return isAllowed(section, enabled) ? section : DesktopSection::dashboard;
}

std::string_view navigationTitle(DesktopSection section) {
    return section == DesktopSection::dashboard ? std::string_view() : title(section);
}

}  // namespace vantry
