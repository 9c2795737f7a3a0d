#include "removal/CleanTarget.h"

#include <utility>

namespace vantry {

namespace {

struct Row {
    std::optional<CleanGroup> group;
    CleanDisposal disposal;
    CleanRegrowth regrowth;
    bool fullDiskAccess;
    bool privilegedHelper;
    bool preselected;
    bool collapsed;
    bool smartPlunge;
    int claimRank;
};

using G = CleanGroup;
using D = CleanDisposal;
using R = CleanRegrowth;
constexpr std::optional<CleanGroup> none = std::nullopt;

// One row per target, in declaration order.
const Row kRows[] = {
    {none, D::permanent, R::staysGone, true, false, false, false, false, 0},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 19},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 18},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 20},
    {G::everydayBuildup, D::permanent, R::onlyIfItHappensAgain, false, false, true, true, true, 21},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 22},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 23},
    {none, D::permanent, R::onlyIfItHappensAgain, false, false, false, false, false, 7},
    {G::browsers, D::permanent, R::comesBack, true, false, true, true, true, 10},
    {G::browsers, D::permanent, R::comesBack, false, false, true, true, true, 11},
    {G::browsers, D::permanent, R::comesBack, false, false, true, true, true, 12},
    {G::browsers, D::permanent, R::onlyIfItHappensAgain, false, false, true, true, true, 13},
    {none, D::permanent, R::comesBack, true, false, false, false, false, 8},
    {none, D::permanent, R::comesBack, true, false, false, false, false, 9},
    {none, D::trash, R::onlyIfItHappensAgain, true, false, false, false, false, 1},
    {none, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 2},
    {none, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 3},
    {none, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 4},
    {none, D::trash, R::staysGone, false, false, false, false, false, 29},
    {none, D::permanent, R::onlyIfItHappensAgain, false, false, false, false, false, 5},
    {G::leftovers, D::permanent, R::staysGone, false, false, true, false, true, 17},
    {G::system, D::permanent, R::comesBack, false, true, true, true, false, 24},
    {G::system, D::permanent, R::comesBack, false, true, true, true, false, 25},
    {G::system, D::permanent, R::comesBack, false, true, true, true, false, 26},
    {G::system, D::permanent, R::comesBack, false, true, true, true, false, 27},
    {G::extras, D::reportOnly, R::handledByMacOS, false, false, false, false, false, 28},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 14},
    {G::leftovers, D::permanent, R::comesBack, false, false, true, true, false, 16},
    {G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 15},
    {none, D::trash, R::staysGone, false, false, false, false, false, 6},
};
static_assert(std::size(kRows) == RawNames<CleanTarget>::names.size());

const Row& row(CleanTarget target) { return kRows[std::to_underlying(target)]; }

}  // namespace

std::optional<CleanGroup> group(CleanTarget target) { return row(target).group; }
CleanDisposal disposal(CleanTarget target) { return row(target).disposal; }
CleanRegrowth regrowth(CleanTarget target) { return row(target).regrowth; }
bool needsFullDiskAccess(CleanTarget target) { return row(target).fullDiskAccess; }
bool needsPrivilegedHelper(CleanTarget target) { return row(target).privilegedHelper; }
bool isPreselected(CleanTarget target) { return row(target).preselected; }
bool startsCollapsed(CleanTarget target) { return row(target).collapsed; }
bool isSmartPlungeEligible(CleanTarget target) { return row(target).smartPlunge; }
int claimRank(CleanTarget target) { return row(target).claimRank; }
bool isUserFiles(CleanTarget target) { return !group(target).has_value(); }

bool isDeveloperOrAITarget(CleanTarget target) {
    return target == CleanTarget::devToolCaches || target == CleanTarget::projectBuildArtifacts ||
           target == CleanTarget::aiToolCaches || target == CleanTarget::downloadedAIModels;
}

bool isOfferedForCleaning(CleanTarget target) { return target != CleanTarget::purgeableSpace; }
bool isLargeOldFiles(CleanTarget target) { return target == CleanTarget::largeOldFiles; }

const std::array<CleanTarget, 11>& userFilesOrder() {
    using enum CleanTarget;
    static constexpr std::array<CleanTarget, 11> order{
        largeOldFiles, iosDeviceBackups, deviceFirmware,        macOSInstallers,      appInstallers,
        downloadedAIModels, trash,       halfFinishedDownloads, mailAttachmentCopies, messagesPreviewCaches,
        failedTimeMachineBackups};
    return order;
}

const std::array<CleanTarget, 30>& claimOrder() {
    static const std::array<CleanTarget, 30> order = [] {
        std::array<CleanTarget, 30> result{};
        for (auto target : allCases<CleanTarget>()) result[static_cast<std::size_t>(claimRank(target))] = target;
        return result;
    }();
    return order;
}

}  // namespace vantry
