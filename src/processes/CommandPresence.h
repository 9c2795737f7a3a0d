#pragma once

#include "platform/CommandRunner.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Where the shell finds a command on the runner's search path: the trimmed
// answer of `command -v`, or "" when the shell finds nothing (or the run
// fails) within 5 s. The name travels as an argument of the shell, never as
// part of its command line.
std::string locateCommand(CommandRunner& runner, std::string_view name);

// Where a program that runs behind the administrator prompt (pkexec and
// what it runs as root) is found: in the system's own folders only
// (/usr/sbin, /usr/bin, /sbin, /bin), never through a search path the user
// may put a folder of their own in front of. "" when it is not there.
std::string locateSystemCommand(CommandRunner& runner, std::string_view name);

// Where a command is on a search path, looked for in code: the first
// executable regular file of that name in the folders of the path ("" when
// none; a name holding "/" is not looked up). Without a path, the one the
// runner gives the tools it starts (childSearchPath). Nothing is run.
std::string findCommand(std::string_view name);
std::string findCommand(std::string_view name, std::string_view searchPath);

// True when `findCommand` finds the command.
bool commandExists(std::string_view name);

// The runner's limit for a run of `program`: none for the administrator
// prompt (pkexec), whose program runs as root where the runner's signals
// cannot reach it, so ending the run early would only cut its pipes and
// leave the work half done; the run is awaited to its end. `seconds` for
// every other program.
std::optional<double> runLimit(std::string_view program, double seconds);


}  // namespace vantry
