#pragma once

#include "platform/MountTable.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the detectors that look at other disks ask of the mount table.
namespace CleanMountFacts {

// A file system reached over the network, never a local disk.
bool isNetwork(const MountEntry& mount);

// A disk the user would call one: a block device, or a mount in the usual
// folders of mounted media. Virtual file systems and automount points
// (which a look would mount) are none.
bool isUserVolume(const MountEntry& mount);

// The mount that holds the path: the one with the longest mount point at or
// above it (the later of equal ones).
std::optional<MountEntry> holding(const std::string& path, const std::vector<MountEntry>& mounts);

// Local unless the mount holding it is a network file system; a path no
// mount holds is not known to be local.
bool isLocal(const std::string& path);

}  // namespace CleanMountFacts

}  // namespace vantry
