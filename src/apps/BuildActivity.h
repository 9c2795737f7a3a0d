#pragma once

#include "platform/CommandRunner.h"
#include "processes/ProcessSnapshot.h"

#include <string_view>

namespace vantry {

// Whether a build is running: a build tool by name (make, ninja, clang,
// webpack, tsc...), or a tool that builds only when asked (cargo, go,
// docker, vite, next) together with a "build" argument. Names and
// arguments are compared lower-cased, without a ".js", ".mjs" or ".cjs"
// ending; arguments that start with "-" are skipped.
bool isBuildCommand(std::string_view name, std::string_view commandLine);

// Over the processes of the latest scan; without one, over the `ps` listing.
bool isBuildRunning(const ProcessSnapshot* snapshot, CommandRunner& runner);

// True when a line of `ps -axo command=` (at most 10 s) describes a build;
// false when ps fails or prints nothing.
bool processListShowsBuild(CommandRunner& runner);

}  // namespace vantry
