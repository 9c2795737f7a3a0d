#pragma once

#include "model/DevToolEntry.h"
#include "model/DiskCategory.h"
#include "model/NodeModulesEntry.h"
#include "model/StorageSegment.h"
#include "platform/CommandRunner.h"

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

class Places;

// A tree's allocated size in GB (0 when missing or stopped).
using MeasureGB = std::function<double(const std::string& path)>;
// The one sizer's answer for the process's scan scope and this thread's hand.
MeasureGB directorySizeGB(std::stop_token stop = {});

// The project folders searched for node_modules: ~/Development, ~/Developer,
// ~/Projects, ~/projects, ~/code, ~/Code, ~/src, ~/repos, ~/work, ~/dev,
// ~/git, then the extra folders; "~" expanded, only those that exist, each
// spelling once.
std::vector<std::string> nodeModulesRoots(const std::string& home, const std::vector<std::string>& extra);

// The largest node_modules folders under the roots, largest first, at most
// `limit`: `find` (4 levels, pruned at each match, 60 lines a root) names
// them, each of at least 0.05 GB is dated by its project and counts as
// pushed only when `isProjectPushed` proves it. A root stops adding at twice
// the limit.
// Blocking; changes nothing on disk.
std::vector<NodeModulesEntry> findNodeModules(CommandRunner& runner, const std::vector<std::string>& roots, int limit,
                                              const MeasureGB& measure);

// The used space of the home's volume split into developer shares:
// toolchains, node_modules, simulators, Docker and caches & build (each
// kept from 0.05 GB), then "Everything else" (never below 0).
std::vector<StorageSegment> devStorageSegments(const std::vector<DevToolEntry>& tools,
                                               const std::vector<NodeModulesEntry>& modules,
                                               const std::vector<DiskCategory>& categories, double usedGB,
                                               const Places& places, const MeasureGB& measure);

}  // namespace vantry
