#pragma once

#include "platform/CommandRunner.h"

#include <string>

namespace vantry {

// Whether removing a folder of a project loses nothing git does not hold
// elsewhere: the project is the top of its own repository (`rev-parse
// --show-toplevel` names it, links resolved), its branch has an upstream,
// and its whole work tree holds nothing to lose, every checked-out submodule
// at every depth included: each has a remote, no commit of HEAD or of a
// branch that no remote holds, no stash, and a status (`--porcelain=v2
// --ignore-submodules=none`, untracked files shown) that lists nothing; and
// no repository lies in the folder or between it and the project. Only a
// full answer showing nothing unpushed counts: a git failure, a time-out, an
// empty answer where one is due, no remote or no upstream means not pushed.
// Git runs as argument lists without optional locks and with the
// repository's fsmonitor turned off, so reading writes nothing into the
// repository and its settings never start a program. Blocking (each run up
// to `timeoutSeconds`).
bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds = 120);

}  // namespace vantry
