#pragma once

#include "apps/AppPlaceRoots.h"
#include "platform/CommandRunner.h"
#include "platform/StartupItem.h"

#include <string>
#include <vector>

namespace vantry::AppsScanner {

// The launchd property lists of ~/Library/LaunchAgents (user agents),
// /Library/LaunchAgents (global agents) and /Library/LaunchDaemons
// (daemons), each enabled (no launchd here disables one); then the
// systemd units of the user's unit folders (user agents) and of the
// administrator's (daemons), each enabled as `systemctl [--user] is-enabled`
// says (a run that answers nothing leaves it enabled). Sorted by lower-cased
// label, stably.
std::vector<StartupItem> listLaunchItems(CommandRunner& runner, const AppPlaceRoots& roots);

}  // namespace vantry::AppsScanner
