#pragma once

#include <set>
#include <string>

namespace vantry {

// Every program the command runner has tried to start in this process, by
// the path it started it from. A program that is not there (a name not on
// the search path, a path where no executable file is) is answered as absent
// and never started, so it is never among them.
std::set<std::string> startedPrograms();

}  // namespace vantry
