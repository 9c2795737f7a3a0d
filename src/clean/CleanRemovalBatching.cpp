/*
 * Sorts approved findings and disposal orders into the groups a clean acts on. splitByPrivilege()
 * separates the app's findings from the helper's, and helperBatches() groups the latter by removal
 * target. trashRetries() picks out refused Trash items after a first attempt, and
 * batchesByTarget() can group its result. Both grouping functions share addToBatch(), which fixes
 * their order.
 */
#include "clean/CleanRemovalBatching.h"

namespace vantry {

namespace {

template <class Item>
void addToBatch(std::vector<std::pair<CleanRemovalBatching::Target, std::vector<Item>>>& batches,
                CleanRemovalBatching::Target target, const Item& item) {
    // A linear search over a vector keeps batches in order of first appearance, which a map sorted
    // by target would not. Items for systemLogs, systemCache and systemLogs give two batches:
    // systemLogs with two items, then systemCache with one.
    for (auto& [batchTarget, items] : batches) {
        if (batchTarget == target) {
            items.push_back(item);
            return;
        }
    }
    batches.push_back({target, {item}});
}

}  // namespace

std::optional<CleanRemovalBatching::Target> CleanRemovalBatching::helperTarget(CleanTarget target) {
    switch (target) {
        case CleanTarget::systemCaches: return Target::systemCache;
        case CleanTarget::systemLogs: return Target::systemLogs;
        case CleanTarget::gpuShaderCaches: return Target::gpuShaderCaches;
        case CleanTarget::rosettaCaches: return Target::rosettaCaches;
        // Any other clean target has no counterpart here, so a new one that goes to the helper
        // needs its own case.
        default: return std::nullopt;
    }
}

std::pair<std::vector<CleanFinding>, std::vector<CleanFinding>> CleanRemovalBatching::splitByPrivilege(
    const std::vector<CleanFinding>& findings) {
    std::pair<std::vector<CleanFinding>, std::vector<CleanFinding>> split;
    for (const auto& finding : findings) {
        (needsPrivilegedHelper(finding.target) ? split.second : split.first).push_back(finding);
    }
    return split;
}

std::vector<std::pair<CleanRemovalBatching::Target, std::vector<CleanFinding>>> CleanRemovalBatching::helperBatches(
    const std::vector<CleanFinding>& findings) {
    std::vector<std::pair<Target, std::vector<CleanFinding>>> batches;
    for (const auto& finding : findings) {
        if (!needsPrivilegedHelper(finding.target)) continue;
        if (auto target = helperTarget(finding.target)) addToBatch(batches, *target, finding);
    }
    return batches;
}

std::vector<std::pair<CleanRemovalBatching::Target, CleanDisposalOrder>> CleanRemovalBatching::trashRetries(
    const std::vector<CleanDisposalOrder>& orders, const std::vector<DisposalFunnel::Disposal>& dispositions) {
    std::vector<std::pair<Target, CleanDisposalOrder>> retries;
    // The lists are matched by position, so they must be in the same order. If one is shorter, the
    // extra entries of the other are ignored.
    for (std::size_t index = 0; index < orders.size() && index < dispositions.size(); ++index) {
        const auto* failure = dispositions[index].failure();
        // The pointer is tested before it is read, as a disposal without a failure gives null. A
        // permission failure on a target other than trash is not retried.
        if (failure && failure->error.isNoWritePermission() && orders[index].target == CleanTarget::trash) {
            retries.push_back({Target::trashItem, orders[index]});
        }
    }
    return retries;
}

std::vector<std::pair<CleanRemovalBatching::Target, std::vector<CleanDisposalOrder>>>
CleanRemovalBatching::batchesByTarget(const std::vector<std::pair<Target, CleanDisposalOrder>>& pairs) {
    std::vector<std::pair<Target, std::vector<CleanDisposalOrder>>> batches;
    for (const auto& [target, order] : pairs) addToBatch(batches, target, order);
    return batches;
}

}  // namespace vantry
