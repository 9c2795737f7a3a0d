#include "clean/CleanTally.h"

#include <cerrno>

#include <algorithm>

namespace vantry {

std::vector<CleanTarget> CleanTally::sortedTargets() const {
    std::vector<CleanTarget> sorted(targets.begin(), targets.end());
    std::sort(sorted.begin(), sorted.end(), [](CleanTarget a, CleanTarget b) { return rawValue(a) < rawValue(b); });
    return sorted;
}

void CleanTally::noteRemoved(const CleanDisposalOrder& order) {
    if (!removedIDs.insert(order.findingID).second) return;
    const auto& identity = order.request.expectedIdentity;
    if (identity && identity->isDirectory) ++removedFolders;
}

int CleanTally::removedFiles() const { return static_cast<int>(removedIDs.size()) - removedFolders; }

void CleanTally::addFreed(std::int64_t bytes, DisposalFunnel::ByteBasis basis, CleanDisposal lane) {
    CleanFreedBytes& amount = lane == CleanDisposal::trash ? trashed : freed;
    switch (basis) {
        case DisposalFunnel::ByteBasis::measured: amount.addMeasured(bytes); break;
        case DisposalFunnel::ByteBasis::estimated: amount.addEstimated(bytes); break;
        case DisposalFunnel::ByteBasis::unknown: break;
    }
}

void CleanTally::recordLocal(const CleanDisposalOrder& order, const DisposalFunnel::Disposal& disposal) {
    ++attemptedCount;
    std::visit(
        [&](const auto& outcome) {
            using Outcome = std::decay_t<decltype(outcome)>;
            if constexpr (std::is_same_v<Outcome, DisposalFunnel::Removed>) {
                noteRemoved(order);
                targets.insert(order.target);
                // Counted where the item was read back, not where it was sent.
                const bool inTrash = outcome.departure == DisposalFunnel::Departure::inTrash;
                const auto& identity = order.request.expectedIdentity;
                const bool laterName = inTrash && identity && !identity->isDirectory &&
                                       !trashedFiles.emplace(identity->device, identity->inode).second;
                if (!laterName) {
                    addFreed(disposal.bytes, disposal.basis, inTrash ? CleanDisposal::trash : CleanDisposal::permanent);
                }
                if (!inTrash && disposal.basis != DisposalFunnel::ByteBasis::unknown) {
                    freedByID[order.findingID] = disposal.bytes;
                }
            } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::AlreadyGone>) {
                noteRemoved(order);
            } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Refused>) {
                failures.push_back({order.findingID, order.target, order.displayName, reason(outcome.refusal)});
            } else if (outcome.keptMount) {
                // The folder stays for the mount inside it, but what lay
                // beside the mount left the disk: that much is freed.
                const auto& kept = *outcome.keptMount;
                addFreed(kept.bytesLeft, kept.basis, CleanDisposal::permanent);
                if (kept.bytesLeft > 0 && kept.basis != DisposalFunnel::ByteBasis::unknown) {
                    targets.insert(order.target);
                }
                failures.push_back(
                    {order.findingID, order.target, order.displayName, CleanFailureReason::keptMountPoint});
            } else {
                failures.push_back({order.findingID, order.target, order.displayName, reason(outcome.error)});
            }
        },
        disposal.outcome);
}

void CleanTally::recordRemovedAtEstimate(const CleanDisposalOrder& order) {
    ++attemptedCount;
    noteRemoved(order);
    targets.insert(order.target);
    const std::int64_t bytes = order.request.estimatedBytes.value_or(0);
    (order.request.lane == CleanDisposal::trash ? trashed : freed).addEstimated(bytes);
    if (order.request.lane != CleanDisposal::trash) freedByID[order.findingID] = bytes;
}

void CleanTally::recordRemovedMeasured(const CleanDisposalOrder& order, std::int64_t freedBytes) {
    ++attemptedCount;
    noteRemoved(order);
    targets.insert(order.target);
    addFreed(freedBytes, DisposalFunnel::ByteBasis::measured, order.request.lane);
    if (order.request.lane != CleanDisposal::trash) freedByID[order.findingID] = freedBytes;
}

void CleanTally::recordFailure(const CleanDisposalOrder& order, CleanFailureReason reason) {
    ++attemptedCount;
    failures.push_back({order.findingID, order.target, order.displayName, reason});
}

CleanFailureReason CleanTally::reason(DisposalFunnel::Refusal refusal) {
    switch (refusal) {
        case DisposalFunnel::Refusal::laneNeverDeletes: return CleanFailureReason::neverRemoved;
        case DisposalFunnel::Refusal::protectedStructure: return CleanFailureReason::macOSNeedsIt;
        case DisposalFunnel::Refusal::identityChanged: return CleanFailureReason::changedSinceLookedAt;
        case DisposalFunnel::Refusal::noConstantRoot: return CleanFailureReason::couldNotBeSure;
        case DisposalFunnel::Refusal::escapedItsRoot: return CleanFailureReason::movedWhileWorking;
    }
    return CleanFailureReason::couldNotBeSure;
}

CleanFailureReason CleanTally::reason(const FileWriteError& error) {
    switch (error.code) {
        case EXDEV: return CleanFailureReason::holdsMountPoint;
        case EROFS:
        case ENOSPC:
        case EDQUOT:
        case EIO: return CleanFailureReason::diskRefused;
        default: break;
    }
    return error.isNoWritePermission() ? CleanFailureReason::notPermitted : CleanFailureReason::inUse;
}

}  // namespace vantry
