#pragma once

#include "daemon/DaemonConfig.h"
#include "privileged/MaintenanceResult.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::daemon {

// The fixed shell commands a task id stands for; ids are compared exactly.
const std::map<std::string, std::string, std::less<>>& maintenanceAllowList();

// Between the two sections of the TCP listing: a line feed, U+0001,
// "vantry-section", U+0001 and a line feed (18 bytes).
inline constexpr std::string_view kSectionSeparator = "\n\x01vantry-section\x01\n";

struct ShellOutcome {
    int exit = -1;
    std::string output;
};

// "/bin/sh -c <command>" with both output streams in one pipe, trimmed; a
// shell that cannot start gives -1 and the reason.
ShellOutcome runShellCommand(const DaemonTools& tools, const std::string& command);

// One result per id, in order; unknown ids run nothing and do not stop the rest.
// "dns" runs this computer's own flush as program and arguments (no shell):
// resolvectl flush-caches, else nscd --invalidate=hosts, else it fails with
// "No DNS cache on this computer".
std::vector<MaintenanceResult> runMaintenance(const DaemonTools& tools, const std::vector<std::string>& taskIDs);

// "sfltool dumpbtm": its standard output untrimmed, "" when it cannot start.
std::string dumpBackgroundItems(const DaemonTools& tools);

// The listening and then the established TCP sockets from lsof, joined by the
// section separator.
std::string systemNetworkConnections(const DaemonTools& tools);

}  // namespace vantry::daemon
