#pragma once

#include "platform/DesktopApplications.h"

#include <expected>
#include <string>
#include <string_view>

namespace vantry {

// Turns an XDG autostart entry on or off the way the session reads it,
// always through the user's own folder ($XDG_CONFIG_HOME/autostart), never
// touching a system entry:
// - off: the user's file of that name gets Hidden=true; when there is none,
//   a copy of the system entry with Hidden=true is written there, marked as
//   this app's override;
// - on: the Hidden lines and X-GNOME-Autostart-enabled=false go from the
//   user's file; an override this app wrote is deleted instead when the
//   system entry underneath starts by itself; a system entry that is off by
//   itself gets a marked copy without those lines.
// Files are replaced atomically; links in the user's folder are replaced,
// never written through.
namespace AutostartSwitch {

enum class Error {
    notAnEntry,  // not a .desktop file of an autostart folder, or no [Desktop Entry] group
    unreadable,  // the entry could not be read
    notWritten,  // the user's folder or file could not be written or removed
};

std::string_view userMessage(Error error);

// The key that marks a copy of a system entry written by this app.
inline constexpr std::string_view kOverrideKey = "X-Vantry-Override";

// Whether the path names a .desktop file directly in one of the autostart folders.
bool isEntry(const DesktopApplications::Folders& folders, const std::string& path);

std::expected<void, Error> setEnabled(const DesktopApplications::Folders& folders, const std::string& entryPath,
                                      bool enabled);

// The entry text with Hidden=true (an earlier Hidden line replaced) and,
// when asked, the override mark, in its [Desktop Entry] group; nothing
// without that group.
std::optional<std::string> hidden(std::string_view contents, bool markOverride);
// The entry text without its Hidden lines and X-GNOME-Autostart-enabled=false
// in [Desktop Entry] (and with the override mark when asked); nothing
// without that group.
std::optional<std::string> shown(std::string_view contents, bool markOverride);
// Whether the text's [Desktop Entry] group carries the override mark.
bool isOverride(std::string_view contents);

}  // namespace AutostartSwitch

}  // namespace vantry
