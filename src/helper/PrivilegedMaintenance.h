#pragma once

#include "platform/CommandRunner.h"
#include "privileged/MaintenanceResult.h"

#include <optional>
#include <string>
#include <vector>

// The privileged paths of the tune-up and of Energy Mode: the helper's
// results, and the one administrator prompt that runs commands as root.
namespace vantry::PrivilegedMaintenance {

enum class Outcome { done, cancelled, failed };

// The first result for the id: nothing when there is none or the helper does
// not know the task (exit -1, "Unknown maintenance task").
std::optional<Outcome> outcome(const std::string& taskID, const std::vector<MaintenanceResult>& results);
bool isUnknownTask(const MaintenanceResult& result);

// The text quoted for a double-quoted string of the prompt's script:
// backslashes doubled, then double quotes escaped, then wrapped in quotes.
std::string quotedForScript(const std::string& text);
// "osascript -e 'do shell script <quoted> with administrator privileges'"
std::string adminPromptScript(const std::string& command);

// Runs the prompt ("/bin/sh -c <script>") with the given time-out.
ShellResult runAdminPrompt(CommandRunner& commands, const std::string& command, double timeoutSeconds);
// Exit 0 done; a standard error that mentions "cancel" (any case) or -128
// cancelled; anything else failed.
Outcome promptOutcome(const ShellResult& result);

inline constexpr const char* kCancelledAtPrompt = "Cancelled at the admin prompt";

}  // namespace vantry::PrivilegedMaintenance
