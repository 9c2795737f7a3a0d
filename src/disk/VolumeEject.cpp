#include "disk/VolumeEject.h"

#include "base/Text.h"
#include "platform/ToolEnding.h"

namespace vantry {

namespace {

constexpr double kStepSeconds = 30;

// How a udisksctl step ended, as a clause: what it printed stays in the log.
std::string reason(const ShellResult& result, const std::string& doing) {
    ToolStep step;
    step.tool = "udisksctl";
    step.doing = doing;
    step.changes = true;
    step.limitSeconds = kStepSeconds;
    return outcomeCause(classifyEnding(step, result));
}

}  // namespace

std::expected<VolumeEjection, std::string> ejectVolume(const DiskVolume& volume, CommandRunner& runner,
                                                       const std::function<std::string(std::string_view)>& locate,
                                                       const std::vector<MountEntry>& mounts) {
    const std::string udisksctl = locate ? locate("udisksctl") : std::string();
    if (udisksctl.empty()) return std::unexpected("UDisks2 (udisksctl) is not installed");
    std::string device;
    for (const auto& mount : mounts) {
        if (mount.mountPoint == volume.mountPath) device = mount.source;
    }
    if (!device.starts_with("/dev/")) return std::unexpected("no block device is mounted at " + volume.mountPath);
    auto unmounted = runner(udisksctl, {"unmount", "--block-device", device, "--no-user-interaction"}, kStepSeconds);
    if (!unmounted.succeeded()) return std::unexpected(reason(unmounted, "unmount " + volume.name));
    VolumeEjection ejection;
    if (volume.role != VolumeRole::external && volume.role != VolumeRole::removable) return ejection;
    auto poweredOff = runner(udisksctl, {"power-off", "--block-device", device, "--no-user-interaction"}, kStepSeconds);
    if (poweredOff.succeeded()) {
        ejection.poweredOff = true;
    } else {
        ejection.powerOffFailure = reason(poweredOff, "power off " + volume.name);
    }
    return ejection;
}

}  // namespace vantry
