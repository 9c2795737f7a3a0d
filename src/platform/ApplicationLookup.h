#pragma once

#include "platform/DesktopApplications.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The applications installed under a bundle identifier, best first. On
// Linux the identifier is a desktop id: the installed entry
// "<identifier>.desktop" (the identifier itself when it already ends so),
// as the desktop entry folders decide it.
std::vector<std::string> applicationsForBundleID(std::string_view bundleID, const DesktopApplications& applications);

// The location of an installed application with this identifier: the first
// answer; nothing for an empty identifier or one without a ".", which are
// never looked up.
std::optional<std::string> applicationURL(std::string_view bundleID, const DesktopApplications& applications);

}  // namespace vantry
