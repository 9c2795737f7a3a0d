#pragma once

#include "processes/Spawner.h"

#include <string>

namespace vantry {

// Classifies a process from its kernel name, executable path and argument
// string alone: this app, an editor extension host acting as an agent, an
// editor, a coding agent, a container runtime, a shell, a system daemon, or a
// user program. The built-in catalogs are ordered; the first match wins.
Spawner classifySpawner(const std::string& comm, const std::string& executablePath, const std::string& args);

}  // namespace vantry
