#pragma once

#include "apps/AppPlaceRoots.h"
#include "platform/CommandRunner.h"
#include "platform/StartupItem.h"

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace vantry::AppsScanner {

// The labels launchd reports disabled in the user's GUI domain
// ("gui/<uid>") and in the system domain, from `launchctl print-disabled`
// lines whose state is "true" or "disabled". A domain whose run fails adds
// nothing.
std::set<std::string> disabledLaunchdLabels(CommandRunner& runner, uid_t uid);
// The disabled labels of one `launchctl print-disabled` output.
std::set<std::string> parseDisabledLabels(const std::string& output);

// The launchd property lists of ~/Library/LaunchAgents (user agents),
// /Library/LaunchAgents (global agents) and /Library/LaunchDaemons
// (daemons), each enabled unless launchd disabled its label; then the
// systemd units of the user's unit folders (user agents) and of the
// administrator's (daemons), each enabled as `systemctl [--user] is-enabled`
// says (a run that answers nothing leaves it enabled). Sorted by lower-cased
// label, stably.
std::vector<StartupItem> listLaunchItems(CommandRunner& runner, const AppPlaceRoots& roots);

}  // namespace vantry::AppsScanner
