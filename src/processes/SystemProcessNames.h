#pragma once

#include "processes/TrackedProcess.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A short plain-language description of a well-known process name (any
// letter case): a table of system daemons, developer tools and servers, then
// prefix rules, then substring rules. Nothing when none applies.
std::optional<std::string> systemFriendlyName(const std::string& name);

// The one-line label of a process: its system description, else its kind
// ("Cursor · editor", "Claude Code · AI agent"), else "in <project>".
std::optional<std::string> processFriendlyLabel(const TrackedProcess& process);

// The number of whole names in the table.
std::size_t systemProcessNameCount();

// Every description the table and the rules can give, each once, sorted.
std::vector<std::string> allSystemFriendlyNames();

}  // namespace vantry
