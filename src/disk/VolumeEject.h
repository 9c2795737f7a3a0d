#pragma once

#include "platform/MountTable.h"
#include "processes/CommandRunner.h"

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Unmounts the file system mounted at a path and powers its drive off, as
// the desktop's "safely remove" does: UDisks2's `udisksctl unmount` and then
// `power-off` on the block device the mount table names, run as argument
// lists. The error is the tool's own words for the log; without UDisks2, or
// for a mount that is not a block device, the eject fails. Blocking (up to
// 30 s per step); off the main thread.
std::expected<void, std::string> ejectVolume(const std::string& mountPath, CommandRunner& runner,
                                             const std::function<std::string(std::string_view name)>& locate,
                                             const std::vector<MountEntry>& mounts = MountTable::read());

}  // namespace vantry
