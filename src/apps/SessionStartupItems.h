#pragma once

#include "model/BTMItem.h"
#include "platform/LoginItem.h"
#include "platform/StartupItem.h"

#include <vector>

namespace vantry {

// The startup items of a freedesktop session in the records of the
// background-items database, which Linux does not have: the autostart
// entries open at login, the systemd units the user and the administrator
// installed run in the background. They are read from the session's own
// folders, so the list is always readable, with or without the helper.
namespace SessionStartupItems {

inline constexpr bool kStandsInForDatabase = true;

// One item per autostart entry that does not belong to the desktop session
// itself (kind `loginItem`, section `openAtLogin`, the entry file as its
// plist path, the desktop id as its bundle identifier), then one per systemd
// unit of `services` (kind `agent` for the user's units and `daemon` for the
// system's, section `allowInBackground`, the unit file as its plist path);
// launchd property lists are the database's own and left out. Sorted by
// name in the user's order, letter case ignored, stably.
std::vector<BTMItem> list(const std::vector<StartupItem>& services, const std::vector<LoginItem>& autostart);

// A launchd job is a property list; anything else in the listing is a unit.
bool isSystemdUnit(const StartupItem& item);

}  // namespace SessionStartupItems

}  // namespace vantry
