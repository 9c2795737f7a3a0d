#pragma once

#include "platform/DesktopApplications.h"
#include "platform/LoginItem.h"

#include <string>
#include <vector>

namespace vantry {

// The login items of a freedesktop session: the XDG autostart entries of
// $XDG_CONFIG_HOME/autostart and of every $XDG_CONFIG_DIRS/autostart, one per
// file name, the user's folder overriding the system's and earlier system
// folders overriding later ones.
//
// An entry is off when it says Hidden=true or X-GNOME-Autostart-enabled=false.
// A system entry with X-GNOME-Autostart-Phase or X-GNOME-AutoRestart belongs
// to the desktop session: it is listed as managed by the system (also when
// the user's copy overrides it).
namespace AutostartEntries {

// The autostart folders in precedence order: the user's first.
std::vector<std::string> folders(const DesktopApplications::Folders& folders);

// Whether an entry starts at login: neither Hidden=true nor
// X-GNOME-Autostart-enabled=false.
bool startsAtLogin(const DesktopEntry& entry);

// One item per entry file (its `id` and `path` the deciding file, `name`
// the localised Name=, else the file name without ".desktop"), in folder
// order and, within a folder, by file name. Unreadable folders and files
// contribute nothing.
std::vector<LoginItem> list(const DesktopApplications::Folders& folders);

}  // namespace AutostartEntries

}  // namespace vantry
