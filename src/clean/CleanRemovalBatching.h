#pragma once

#include "clean/CleanDisposalOrder.h"
#include "clean/CleanFinding.h"
#include "privileged/PrivilegedRemoval.h"
#include "removal/DisposalFunnel.h"

#include <optional>
#include <utility>
#include <vector>

namespace vantry {

// How a clean routes approved findings: what the app removes itself through
// the removal funnel, what goes to the privileged helper (one batch per
// removal target), and which Trash items the app could not remove for lack of
// permission and hands to the helper instead. Input order is kept everywhere,
// so removals happen and failures show in review order. Pure.
class CleanRemovalBatching {
public:
    using Target = PrivilegedRemoval::Target;

    // The helper's removal target of a clean target that needs the helper.
    static std::optional<Target> helperTarget(CleanTarget target);

    // (removed by the app, removed by the helper)
    static std::pair<std::vector<CleanFinding>, std::vector<CleanFinding>> splitByPrivilege(
        const std::vector<CleanFinding>& findings);

    // One batch per removal target, in order of first appearance.
    static std::vector<std::pair<Target, std::vector<CleanFinding>>> helperBatches(
        const std::vector<CleanFinding>& findings);

    // Orders paired with their dispositions by position: the Trash items that
    // failed for lack of write permission, as (trashItem, order).
    static std::vector<std::pair<Target, CleanDisposalOrder>> trashRetries(
        const std::vector<CleanDisposalOrder>& orders, const std::vector<DisposalFunnel::Disposal>& dispositions);

    // Groups like helperBatches does.
    static std::vector<std::pair<Target, std::vector<CleanDisposalOrder>>> batchesByTarget(
        const std::vector<std::pair<Target, CleanDisposalOrder>>& pairs);
};

}  // namespace vantry
