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

// Whether a text can name a desktop entry: not empty, and only letters,
// digits, "-", "_" and "." (no "/", space or control character), not
// beginning with "." or "-". Desktop ids need no dot ("firefox-esr", "vim");
// a process's name ("Web Content", "kworker/0:1") is not one.
bool isDesktopIdentifier(std::string_view identifier);

// The location of an installed application with this identifier: the first
// answer; nothing for a text that cannot be a desktop id, which is never
// looked up.
std::optional<std::string> applicationURL(std::string_view bundleID, const DesktopApplications& applications);

}  // namespace vantry
