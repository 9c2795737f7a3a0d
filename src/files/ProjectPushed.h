#pragma once

#include "platform/CommandRunner.h"

#include <string>

namespace vantry {

// Whether removing a folder of a project loses nothing git does not hold
// elsewhere: the project is the top of its own repository (`rev-parse
// --show-toplevel` names it, links resolved), the repository has a remote,
// no local commit on any branch or at HEAD is missing from every remote,
// there is no stash, no repository lies in the folder (or between it and the
// project), and `status --porcelain --untracked-files=all` lists nothing of
// the folder: nothing modified or staged, tracked files inside ignored
// folders included, and nothing untracked and unignored. Any doubt (a git
// failure, an empty answer where one is due, no remote) means not pushed.
// Git runs as argument lists with the repository's fsmonitor turned off, so
// a repository's settings never start a program. Blocking (each run up to
// `timeoutSeconds`).
bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds = 120);

}  // namespace vantry
