#include "app/SidebarBadge.h"

namespace vantry {

SidebarBadge SidebarBadge::progress(std::optional<double> fraction) {
    if (fraction && !(*fraction > 0 && *fraction < 1)) fraction.reset();
    return {Kind::progress, fraction, 0};
}

namespace {

SidebarBadge countOrNone(std::size_t count) { return count > 0 ? SidebarBadge::counted(count) : SidebarBadge::none(); }

SidebarBadge cleanBadge(const std::optional<SidebarBadgeInputs::CleanReading>& clean) {
    if (!clean) return SidebarBadge::none();
    if (clean->isScanning) {
        if (!clean->progress) return SidebarBadge::progress();
        const auto& progress = *clean->progress;
        const double fraction =
            progress.totalTargets < 1 ? 0 : static_cast<double>(progress.completedTargets) / progress.totalTargets;
        return SidebarBadge::progress(fraction);
    }
    return countOrNone(clean->findings.value_or(0));
}

}  // namespace

SidebarBadge sidebarBadge(DesktopSection section, const SidebarBadgeInputs& inputs) {
    switch (section) {
        case DesktopSection::disk: return inputs.diskScanning ? SidebarBadge::progress() : SidebarBadge::none();
        case DesktopSection::updates:
            // Checking until the reading answered, as every page that counts updates says.
            if (inputs.updatesChecking || inputs.updatesCollecting) return SidebarBadge::progress();
            return countOrNone(inputs.updateCount);
        case DesktopSection::leftovers:
            if (inputs.leftoverScanning) return SidebarBadge::progress();
            if (!inputs.leftoverScanned || !inputs.attributedLeftovers) return SidebarBadge::none();
            return countOrNone(*inputs.attributedLeftovers);
        case DesktopSection::clean: return cleanBadge(inputs.clean);
        case DesktopSection::toolbox: return countOrNone(inputs.activeQuickTools);
        default: return SidebarBadge::none();
    }
}

}  // namespace vantry
