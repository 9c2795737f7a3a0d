#pragma once

#include "platform/DesktopApplications.h"

#include <expected>
#include <string>
#include <string_view>

namespace vantry {

// Turns an XDG autostart entry on or off the way the session reads it,
// always through the user's own folder ($XDG_CONFIG_HOME/autostart), never
// touching a system entry:
// - off: the user's file of that name gets one line, Hidden=true, as the
//   last line of its [Desktop Entry] group (where it wins over an earlier
//   Hidden=false, as the session reads keys); when there is none, a copy of
//   the system entry with Hidden=true is written there, marked as this
//   app's override;
// - on: the Hidden=true and X-GNOME-Autostart-enabled=false lines go from
//   the user's file; an override this app wrote is deleted instead when the
//   system entry underneath starts by itself; a system entry that is off by
//   itself gets a marked copy without those lines.
// Every other byte of the user's file stays as it was (its other lines, line
// ends, a missing final newline, its mode), so off then on gives the file
// back unchanged. Files are replaced atomically. A user's entry that is a
// link to a regular file of the user's inside the home folder is edited
// through the link (the link stays); any other link is refused.
namespace AutostartSwitch {

enum class Error {
    notAnEntry,   // not a .desktop file of an autostart folder, or no [Desktop Entry] group
    unreadable,   // the entry could not be read
    notWritten,   // the user's folder or file could not be written or removed
    linkRefused,  // the user's entry is a link to something this app does not edit
};

std::string_view userMessage(Error error);

// The key that marks a copy of a system entry written by this app.
inline constexpr std::string_view kOverrideKey = "X-Vantry-Override";

// Whether the path names a .desktop file directly in one of the autostart folders.
bool isEntry(const DesktopApplications::Folders& folders, const std::string& path);

std::expected<void, Error> setEnabled(const DesktopApplications::Folders& folders, const std::string& entryPath,
                                      bool enabled);

// The entry text with a Hidden=true line added at the end of its
// [Desktop Entry] group (unless the group's last Hidden line says true
// already) and, when asked, the override mark; nothing without that group.
std::optional<std::string> hidden(std::string_view contents, bool markOverride);
// The entry text without the Hidden=true and X-GNOME-Autostart-enabled=false
// lines of [Desktop Entry] (and with the override mark when asked); nothing
// without that group.
std::optional<std::string> shown(std::string_view contents, bool markOverride);
// Whether the text's [Desktop Entry] group carries the override mark.
bool isOverride(std::string_view contents);

}  // namespace AutostartSwitch

}  // namespace vantry
