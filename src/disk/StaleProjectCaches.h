#pragma once

#include "disk/DiskRule.h"
#include "model/SmartFinding.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The stale build folders of the user's projects: node_modules, build, .next
// and dist folders at most three levels into a watched folder, untouched for
// over 90 days, in projects that `isProjectPushed` proves pushed for that
// folder: a folder outside a repository or inside another one, in one
// without a remote, with unpushed commits or a stash, holding untracked
// files, or whose git run failed is left alone.
// `find` and `git` run as argument lists; a watched folder that is not an
// absolute path (after "~") is skipped, never handed to a tool.
//
// Nothing when the developer feature is off, no folder is watched, or less
// than 0.1 GB was found. Blocking and slow (each tool run up to 120 s).
std::optional<SmartFinding> staleProjectCaches(const std::vector<std::string>& watchedFolders, bool developerEnabled,
                                               const RuleSystem& system);

}  // namespace vantry
