#pragma once

#include <string>
#include <string_view>
#include <vector>

// The reading of an app scope's name, below both the open applications and
// the desktop app matcher that reads it for them.
namespace vantry::OpenApplications {

// The desktop ids a scope name may stand for, the likeliest first
// ("app-gnome-org.gnome.Terminal-42.scope" -> "gnome-org.gnome.Terminal",
// "org.gnome.Terminal"; "snap.firefox.firefox-1a2b.scope" ->
// "firefox_firefox"); empty when the control group is no app scope.
std::vector<std::string> desktopIdCandidates(std::string_view controlGroup);

}  // namespace vantry::OpenApplications
