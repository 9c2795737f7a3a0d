#pragma once

#include "daemon/DaemonConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry::daemon {

// The whole environment of every child the daemon starts; nothing of the
// daemon's own environment is passed on.
inline constexpr const char* kToolSearchPath = "/usr/sbin:/usr/bin:/sbin:/bin";
std::vector<std::string> toolEnvironment();

// The absolute path to start: the configured one, or, when it does not exist
// and lookup is allowed, the same name in the standard system folders.
std::string locateTool(const ToolPath& tool);

struct ToolRun {
    bool started = false;
    int exit = -1;            // -1 when it could not be started
    std::string output;       // standard output (and error, when merged), UTF-8
    std::string startError;   // why it could not be started
};

// Runs a tool to its end with the tool environment and /dev/null as input.
// Without a time limit a tool that never ends keeps its caller waiting; with
// one it is ended when the limit passes (`exit` -2).
ToolRun runTool(const ToolPath& tool, const std::vector<std::string>& arguments, bool mergeStandardError,
                std::optional<double> limitSeconds = std::nullopt);

}  // namespace vantry::daemon
