#pragma once

#include "processes/TrackedProcess.h"

#include <optional>
#include <string>

namespace vantry {

// The name of a development leftover: the tool it runs and the project it
// serves, joined with " · " ("Vite dev server · shop"); nothing when neither
// is known.
std::optional<std::string> devServerLabel(const TrackedProcess& process);

// The known tool word in an argument string, else the first script file name
// after the executable ("manage.py"), else nothing.
std::optional<std::string> devToolName(const std::string& args);

// The name shown for a tool word; anything else comes back unchanged.
std::string devToolFriendlyName(const std::string& tool);

// The project folder named by the arguments: the folder that holds
// node_modules, else the folder of the first absolute path that is not a
// generic one (bin, usr, local...).
std::optional<std::string> projectNameFromArgs(const std::string& args);

// How a process comes back after it is ended, from its label.
std::string restartHint(const std::string& label, bool isApp);

// Display names for a few system processes, by exact display name.
std::optional<std::string> systemProcessAlias(const std::string& displayName);

}  // namespace vantry
