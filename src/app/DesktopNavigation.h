#pragma once

#include "model/DesktopSection.h"
#include "model/FeatureFlag.h"

#include <set>
#include <string_view>

namespace vantry {

// The page the main window shows for the model's section: a page whose
// feature flag is off is never shown, the overview takes its place. The
// history keeps the model's own section.
DesktopSection effectiveSection(DesktopSection section, const std::set<FeatureFlag>& enabled);

// The title over a page: none for the overview, else the section's title.
std::string_view navigationTitle(DesktopSection section);

}  // namespace vantry
