#pragma once

#include "platform/CommandRunner.h"

#include <string>

namespace vantry {

// Whether removing a folder of a project loses nothing git does not hold
// elsewhere: the project is the top of its own repository (`rev-parse
// --show-toplevel` names it, links resolved), the repository has a remote,
// no local commit on any branch or at HEAD is missing from every remote,
// there is no stash, and nothing untracked and unignored lies in the folder
// to be removed. A git failure, an empty answer where one is due, or no
// remote means not pushed. Git runs as argument lists with the repository's
// fsmonitor turned off, so a repository's settings never start a program.
// Blocking (each run up to `timeoutSeconds`).
bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds = 120);

}  // namespace vantry
