#pragma once

#include "clean/CleanDisposalOrder.h"
#include "clean/CleanFailure.h"
#include "clean/CleanFreedBytes.h"
#include "removal/DisposalFunnel.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The running result of one removal run, filled by both lanes on the main
// thread. Every order ends in it at most once: removed (its id in
// `removedIDs`) or stayed (a failure).
struct CleanTally {
    std::set<std::string> removedIDs;
    // What each removed finding took off the disk, by id (nothing for what
    // lies in the Trash or was gone already).
    std::map<std::string, std::int64_t> freedByID;
    CleanFreedBytes freed;    // deleted for good
    CleanFreedBytes trashed;  // moved to the Trash
    std::vector<CleanFailure> failures;
    std::set<CleanTarget> targets;  // targets with at least one item removed, or emptied down to a mount
    int attemptedCount = 0;         // orders whose fate is recorded
    // The files moved to the Trash, by device and inode: two names of one
    // file count its bytes once (du's rule).
    std::set<std::pair<std::int64_t, std::uint64_t>> trashedFiles;
    // Of the removed findings, those that were folders (as the scan read
    // them): a record counts files and folders, never findings as files.
    int removedFolders = 0;
    int removedFiles() const;

    // Freed and trashed, measured and estimated.
    std::int64_t total() const { return freed.total() + trashed.total(); }
    // Targets in raw-value order, as the history records them.
    std::vector<CleanTarget> sortedTargets() const;

    // Measured bytes go to the measured part, estimated ones to the estimated
    // part, of `trashed` for the Trash lane and of `freed` otherwise; bytes of
    // unknown basis count nowhere.
    void addFreed(std::int64_t bytes, DisposalFunnel::ByteBasis basis, CleanDisposal lane);

    // The funnel's answer for an order that is not handed to the helper. A
    // folder emptied down to a mount inside it stays (keptMountPoint) and
    // is credited what left the disk beside the mount.
    void recordLocal(const CleanDisposalOrder& order, const DisposalFunnel::Disposal& disposal);
    // An order the helper (or a later check) confirmed gone: counted at the
    // scan's estimate, since nothing measured it.
    void recordRemovedAtEstimate(const CleanDisposalOrder& order);
    // An order the helper removed and read what left the disk with it.
    void recordRemovedMeasured(const CleanDisposalOrder& order, std::int64_t freedBytes);
    void recordFailure(const CleanDisposalOrder& order, CleanFailureReason reason);

    static CleanFailureReason reason(DisposalFunnel::Refusal refusal);
    // Records a finding as removed once.
    void noteRemoved(const CleanDisposalOrder& order);
    // No write permission: notPermitted; any other error: inUse.
    static CleanFailureReason reason(const FileWriteError& error);
};

}  // namespace vantry
