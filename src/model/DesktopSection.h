#pragma once

#include "model/FeatureFlag.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace vantry {

// The pages of the main window's sidebar.
enum class DesktopSection {
    dashboard,
    ask,
    appsRunning,
    fleet,
    disk,
    developer,
    apps,
    updates,
    startup,
    leftovers,
    devices,
    network,
    checkup,
    clean,
    browserProfiles,
    browserExtensions,
    toolbox,
    system,
};

inline constexpr std::array kAllDesktopSections{
    DesktopSection::dashboard,   DesktopSection::ask,          DesktopSection::appsRunning,
    DesktopSection::fleet,       DesktopSection::disk,         DesktopSection::developer,
    DesktopSection::apps,        DesktopSection::updates,      DesktopSection::startup,
    DesktopSection::leftovers,   DesktopSection::devices,      DesktopSection::network,
    DesktopSection::checkup,     DesktopSection::clean,        DesktopSection::browserProfiles,
    DesktopSection::browserExtensions, DesktopSection::toolbox, DesktopSection::system,
};

// The sidebar title: the English source text, which is also the key of its
// translations.
std::string_view title(DesktopSection section);

// The name of the symbol image drawn beside the title.
std::string_view symbol(DesktopSection section);

// The flag a page needs to be shown (fleet: aiTab, network, developer);
// every other page is always allowed.
std::optional<FeatureFlag> gatingFlag(DesktopSection section);
bool isAllowed(DesktopSection section, const std::set<FeatureFlag>& enabled);

}  // namespace vantry
