#pragma once

#include "disk/DiskVolume.h"
#include "platform/CommandRunner.h"
#include "platform/MountTable.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What an eject did once the volume was unmounted.
struct VolumeEjection {
    bool poweredOff = false;
    // The tool's words when the drive was to be powered off and was not.
    std::optional<std::string> powerOffFailure;

    friend bool operator==(const VolumeEjection&, const VolumeEjection&) = default;
};

// Unmounts the file system mounted at the volume's path as the desktop's
// "safely remove" does, with UDisks2's `udisksctl unmount` on the block
// device the mount table names, and then powers the drive off (`power-off`)
// when it is one that is unplugged: an external or removable drive, never an
// internal one, whose power-off would fail. Run as argument lists. The error
// is the tool's own words for the log; without UDisks2, for a mount that is
// not a block device, or when the unmount fails, the eject fails. Blocking
// (up to 30 s per step); off the main thread.
std::expected<VolumeEjection, std::string> ejectVolume(const DiskVolume& volume, CommandRunner& runner,
                                                       const std::function<std::string(std::string_view name)>& locate,
                                                       const std::vector<MountEntry>& mounts = MountTable::read());

}  // namespace vantry
