#pragma once

#include "platform/MountTable.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Where a path lives among the mounts, for the detectors that look at
// other disks.
namespace CleanMountFacts {

// The mount that holds the path: the one with the longest mount point at or
// above it (the later of equal ones).
std::optional<MountEntry> holding(const std::string& path, const std::vector<MountEntry>& mounts);

// Local unless the mount holding it is reached over the network; a path no
// mount holds is not known to be local.
bool isLocal(const std::string& path);

}  // namespace CleanMountFacts

}  // namespace vantry
