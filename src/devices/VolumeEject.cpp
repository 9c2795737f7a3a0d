/*
 * Ejects a volume by running udisksctl: it finds the block device in the mount table, unmounts it,
 * and powers the drive off when its role is external or removable. The order matters, since a
 * drive is powered off only after its file system is unmounted. Failures up to and including the
 * unmount fail the whole eject; a failed power-off is reported inside a successful result.
 */
#include "devices/VolumeEject.h"

#include "base/Text.h"

namespace vantry {

namespace {

constexpr double kStepSeconds = 30;

ToolStep udisksStep(std::string doing) {
    ToolStep step;
    step.tool = "udisksctl";
    step.doing = std::move(doing);
    step.changes = true;
    step.limitSeconds = kStepSeconds;
    return step;
}

// How a udisksctl step ended, as a clause: what it printed stays in the log.
EjectFailure failureOf(const StepRun& run) {
    return {outcomeCause(run.outcome), run.outcome.kind == OutcomeKind::timedOut};
}

StepRun runUdisks(CommandRunner& runner, const std::string& udisksctl, const ToolStep& step,
                  const std::vector<std::string>& arguments, const EjectStepStarted& stepStarted) {
    // Told before the blocking run, so the listener knows of the step while it lasts. The check is
    // needed because calling an empty std::function throws.
    if (stepStarted) stepStarted(step);
    return runStep(runner, step, udisksctl, arguments);
}

}  // namespace

std::expected<VolumeEjection, EjectFailure> ejectVolume(const DiskVolume& volume, CommandRunner& runner,
                                                        const std::function<std::string(std::string_view)>& locate,
                                                        const std::vector<MountEntry>& mounts,
                                                        const EjectStepStarted& stepStarted) {
    const std::string udisksctl = locate ? locate("udisksctl") : std::string();
    if (udisksctl.empty()) return std::unexpected(EjectFailure{"UDisks2 (udisksctl) is not installed"});
    std::string device;
    // There is no break, so the last entry for the path wins: where mounts are stacked on one
    // point, the later one is on top.
    for (const auto& mount : mounts) {
        if (mount.mountPoint == volume.mountPath) device = mount.source;
    }
    // Also catches a path that is not in the table, as `device` is then empty, and sources such as
    // "tmpfs" or a network share.
    if (!device.starts_with("/dev/")) {
        return std::unexpected(EjectFailure{"no block device is mounted at " + volume.mountPath});
    }
    const auto unmounted = runUdisks(runner, udisksctl, udisksStep("unmount " + volume.name),
                                     {"unmount", "--block-device", device, "--no-user-interaction"}, stepStarted);
    if (!unmounted.result.succeeded()) return std::unexpected(failureOf(unmounted));
    VolumeEjection ejection;
    if (volume.role != VolumeRole::external && volume.role != VolumeRole::removable) return ejection;
    const auto poweredOff = runUdisks(runner, udisksctl, udisksStep("power off " + volume.name),
                                      {"power-off", "--block-device", device, "--no-user-interaction"}, stepStarted);
    if (poweredOff.result.succeeded()) {
        ejection.poweredOff = true;
    } else {
        // The volume is already unmounted here, so the eject still counts as done and the reason
        // is only passed along.
        ejection.powerOffFailure = failureOf(poweredOff).reason;
    }
    return ejection;
}

}  // namespace vantry
