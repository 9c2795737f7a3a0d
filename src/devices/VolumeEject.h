#pragma once

#include "model/DiskVolume.h"
#include "platform/CommandRunner.h"
#include "platform/MountTable.h"
#include "platform/ToolEnding.h"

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

// Why an eject did not happen: the cause as a clause ("udisksctl could not
// unmount STICK"), and whether it was a step's limit that ran out.
struct EjectFailure {
    std::string reason;
    bool timedOut = false;
};

// Told as each udisksctl step begins, on the eject's own thread, so the
// control that started it can say what it waits for.
using EjectStepStarted = std::function<void(const ToolStep&)>;

// Unmounts the file system mounted at the volume's path as the desktop's
// "safely remove" does, with UDisks2's `udisksctl unmount` on the block
// device the mount table names, and then powers the drive off (`power-off`)
// when it is one that is unplugged: an external or removable drive, never an
// internal one, whose power-off would fail. Run as argument lists. Without
// UDisks2, for a mount that is not a block device, or when the unmount
// fails, the eject fails with its cause. Each step is told to `stepStarted`
// as it begins. Blocking (up to 30 s per step); off the main thread.
std::expected<VolumeEjection, EjectFailure> ejectVolume(const DiskVolume& volume, CommandRunner& runner,
                                                        const std::function<std::string(std::string_view name)>& locate,
                                                        const std::vector<MountEntry>& mounts = MountTable::read(),
                                                        const EjectStepStarted& stepStarted = {});

}  // namespace vantry
