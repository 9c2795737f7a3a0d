#pragma once

#include "daemon/DaemonConfig.h"
#include "privileged/MaintenanceResult.h"

#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::daemon {

// The tasks the helper runs as root, by id (compared exactly). Each is a
// fixed list of programs with their arguments, never a shell's command line:
//  - "dns": this computer's own flush: resolvectl flush-caches, else
//    nscd --invalidate=hosts, else it fails with "No DNS cache on this computer";
//  - "launchservices": update-desktop-database on each of the system's
//    application folders and update-mime-database on each of its file-type
//    folders that exist, so "Open With" lists are rebuilt for every user.
const std::set<std::string, std::less<>>& maintenanceAllowList();

// Between the two sections of the TCP listing: a line feed, U+0001,
// "vantry-section", U+0001 and a line feed (18 bytes).
inline constexpr std::string_view kSectionSeparator = "\n\x01vantry-section\x01\n";

// One result per id, in order; unknown ids run nothing and do not stop the
// rest. A task's output is its programs' output, trimmed; its exit that of
// the first program that failed (-1 when one could not start).
std::vector<MaintenanceResult> runMaintenance(const DaemonTools& tools, const std::vector<std::string>& taskIDs);

// The listening and then the established TCP sockets from lsof, joined by the
// section separator.
std::string systemNetworkConnections(const DaemonTools& tools);

}  // namespace vantry::daemon
