#pragma once

#include "base/Dates.h"
#include "clean/CleanFinding.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanScanSnapshot.h"
#include "privileged/PrivilegedRemoval.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantry {

class CleanStopFlag;
class OwnedWork;
struct CleanReceipt;
struct CleanRecord;
struct CleanServiceParts;

// What a clean of the review's approval reads and writes of the clean
// service it runs for: the service's parts, its stop flag and lane, and the
// fields it sets through the service, so the page hears of them as it
// always has.
struct CleanCommitReach {
    // The service the run belongs to; once it is gone a run stops at its next step.
    QPointer<QObject> owner;
    const CleanServiceParts& parts;
    const std::shared_ptr<CleanStopFlag>& stopFlag;
    OwnedWork& offMain;
    std::function<int()> cleanedCount;
    std::function<void(int)> setCleanTotal;
    std::function<void(int)> advanceCleanedCount;
    // Starts the count of what a run frees from nothing.
    std::function<void()> startFreedCount;
    std::function<void(std::int64_t total, Date at, bool force)> noteFreed;
    // Runs the changes as one: the page sees no stage in between.
    std::function<void(const std::function<void()>&)> asOneStage;
    std::function<void(CleanScanSnapshot)> setSnapshot;
    // Empties the review's selection and lays it out again.
    std::function<void()> clearReview;
    std::function<void(CleanReceipt)> setLastReceipt;
    std::function<void(const CleanRecord&)> appendHistory;
    // What this clean removed, for the other pages.
    std::function<void(const CleanScanSnapshot& looked, const CleanTally& tally)> tellRemovals;
    std::function<void(bool)> setCleaning;
};

// The clean of what the review approved, from its start to its stop: local
// batches through the removal funnel, then what needs root through the
// helper, into a receipt and a history record.
class CleanCommitRunner {
public:
    explicit CleanCommitRunner(CleanCommitReach reach) : reach_(std::move(reach)) {}

    QCoro::Task<> run(std::vector<CleanFinding> approved, CleanScanSnapshot snapshot);

private:
    QCoro::Task<> removeThroughHelper(std::vector<CleanDisposalOrder> orders, PrivilegedRemoval::Target target,
                                      CleanTally& tally);

    CleanCommitReach reach_;
};

}  // namespace vantry
