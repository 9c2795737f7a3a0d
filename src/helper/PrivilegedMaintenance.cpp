#include "helper/PrivilegedMaintenance.h"

#include <algorithm>
#include <cctype>

namespace vantry::PrivilegedMaintenance {

bool isUnknownTask(const MaintenanceResult& result) {
    return result.exit == -1 && result.output == "Unknown maintenance task";
}

std::optional<Outcome> outcome(const std::string& taskID, const std::vector<MaintenanceResult>& results) {
    auto found = std::find_if(results.begin(), results.end(),
                              [&](const MaintenanceResult& result) { return result.id == taskID; });
    if (found == results.end() || isUnknownTask(*found)) return std::nullopt;
    return found->ok ? Outcome::done : Outcome::failed;
}

std::string quotedForScript(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') escaped += "\\\\";
        else escaped += c;
    }
    std::string quoted = "\"";
    for (char c : escaped) {
        if (c == '"') quoted += "\\\"";
        else quoted += c;
    }
    return quoted + "\"";
}

std::string adminPromptScript(const std::string& command) {
    return "osascript -e 'do shell script " + quotedForScript(command) + " with administrator privileges'";
}

ShellResult runAdminPrompt(CommandRunner& commands, const std::string& command, double timeoutSeconds) {
    return commands.run("/bin/sh", {"-c", adminPromptScript(command)}, timeoutSeconds);
}

Outcome promptOutcome(const ShellResult& result) {
    if (result.exit == 0) return Outcome::done;
    std::string lowered = result.err;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered.find("cancel") != std::string::npos || result.err.find("-128") != std::string::npos) {
        return Outcome::cancelled;
    }
    return Outcome::failed;
}

}  // namespace vantry::PrivilegedMaintenance
