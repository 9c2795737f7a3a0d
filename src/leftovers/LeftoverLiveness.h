#pragma once

#include "platform/CommandRunner.h"

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class ProcessTable;

// What is still alive on this computer, for the leftovers judge: the user
// manager's units and the autostart entries (the loaded jobs), and the files
// the user's processes hold open or mapped.
namespace LeftoverLiveness {

struct LoadedJobs {
    std::set<std::string> labels;        // unit names without their type, autostart ids
    std::set<std::string> programPaths;  // absolute ExecStart and Exec programs
};

// The unit names of `systemctl --user list-units --all --plain --no-legend`:
// the first word of each line, a leading status mark dropped.
std::vector<std::string> unitNames(std::string_view listing);
// "pipewire.service" -> "pipewire"; "app-x@1.service" -> "app-x@1".
std::string unitLabel(std::string_view unit);
// The "path=" programs of `systemctl --user show --property=ExecStart` output.
std::set<std::string> execStartPrograms(std::string_view show);

// Asks the user manager; fails (with what systemctl said) when it does not
// answer. Autostart programs are added by the caller.
std::expected<LoadedJobs, std::string> userManagerJobs(CommandRunner& runner);

struct OpenFiles {
    std::set<std::string> paths;         // under one of the prefixes
    std::set<std::string> runningNames;  // lower-cased executable names
    int processesRead = 0;               // processes whose descriptors were listed
};
// The user's own processes' open and mapped files under the prefixes.
OpenFiles probeOpenFiles(const ProcessTable& table, uid_t uid, const std::vector<std::string>& prefixes);

}  // namespace LeftoverLiveness

}  // namespace vantry
