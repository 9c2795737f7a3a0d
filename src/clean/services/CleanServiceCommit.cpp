// The clean of what the review approved, from its start to its stop: local
// batches through the removal funnel, then what needs root through the
// helper, into a receipt and a history record.
#include "base/services/BackgroundLane.h"
#include "clean/CleanLog.h"
#include "clean/CleanRemovalBatching.h"
#include "clean/services/CleanService.h"
#include "helper/services/PrivilegedRemoving.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace vantry {

QCoro::Task<> CleanService::clean(std::vector<CleanFinding> approved) {
    if (!snapshot_ || isCleaning_ || isScanning_ || approved.empty()) co_return;
    setCleaning(true);
    setCleanedCount(0);
    stopFlag_->clear();
    auto run = performClean(QPointer(this), std::move(approved), *snapshot_);
    co_await run;
}

void CleanService::stopClean() {
    if (!isCleaning_) return;
    cleanLog().notice("clean stopping \u2014 what has already gone is counted");
    stopFlag_->set();
}

QCoro::Task<> CleanService::performClean(QPointer<CleanService> self, std::vector<CleanFinding> approved,
                                         CleanScanSnapshot snapshot) {
    using Target = PrivilegedRemoval::Target;
    // A path kept (from any page) after the look, or inside an approved
    // folder, would go with it unseen: such a finding stays in the review.
    const auto kept = self->parts_.ledgers->keepList();
    const auto heldBack = std::erase_if(approved, [&](const CleanFinding& finding) { return kept.guards(finding.path); });
    if (heldBack > 0) {
        cleanLog().notice("clean left out {} approved items that are kept or hold something kept; they stay in the review",
                          pub(heldBack));
    }
    const int approvedCount = static_cast<int>(approved.size());
    self->setCleanTotal(approvedCount);
    const auto freeBefore = self->readFreeSpace();
    self->setFreedSoFar(0);
    self->lastSpaceRefreshAt_.reset();
    CleanTally tally;
    auto now = self->parts_.now;
    auto stopFlag = self->stopFlag_;
    auto dispose = self->parts_.dispose;

    // Named values throughout: g++ 12 mishandles temporaries and structured
    // bindings that live across a co_await.
    const auto split = CleanRemovalBatching::splitByPrivilege(approved);
    std::vector<CleanDisposalOrder> orders;
    orders.reserve(split.first.size());
    for (const auto& finding : split.first) orders.push_back(CleanDisposalOrder::forFinding(finding));
    const auto batches = CleanRemovalRun::batches(orders);

    bool stopped = false;
    std::vector<std::pair<Target, CleanDisposalOrder>> escalations;
    for (const auto& batch : batches) {
        if (stopFlag->isSet()) {
            stopped = true;
            break;
        }
        const int base = self->cleanedCount_;
        CleanRemovalRun::Progress progress = [self, base](int handled) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, base, handled] {
                    if (self) self->advanceCleanedCount(base + handled);
                },
                Qt::QueuedConnection);
        };
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [batch, stopFlag, progress, dispose] {
            return CleanRemovalRun::disposeLocally(batch, *stopFlag, progress, dispose);
        });
        std::vector<DisposalFunnel::Disposal> dispositions = co_await pending;
        if (!self) co_return;
        auto escalated = CleanRemovalRun::tallyBatch(batch, dispositions, tally);
        escalations.insert(escalations.end(), escalated.begin(), escalated.end());
        self->advanceCleanedCount(base + static_cast<int>(dispositions.size()));
        self->noteFreed(tally.total(), now(), false);
        // A short batch saw the stop flag: the rest, and the helper, wait for nobody.
        if (dispositions.size() < batch.size()) {
            stopped = true;
            break;
        }
    }

    if (!stopped) {
        // Trash items the account could not remove, handed to the helper;
        // they were counted as handled by their local batch.
        auto escalationGroups = CleanRemovalBatching::batchesByTarget(escalations);
        for (auto& escalationGroup : escalationGroups) {
            auto helper = removeThroughHelper(self, std::move(escalationGroup.second), escalationGroup.first, tally);
            co_await helper;
            if (!self) co_return;
            self->noteFreed(tally.total(), now(), false);
        }
        const auto systemGroups = CleanRemovalBatching::helperBatches(split.second);
        for (const auto& systemGroup : systemGroups) {
            if (stopFlag->isSet()) {
                stopped = true;
                break;
            }
            std::vector<CleanDisposalOrder> group;
            group.reserve(systemGroup.second.size());
            for (const auto& finding : systemGroup.second) group.push_back(CleanDisposalOrder::forFinding(finding));
            auto helper = removeThroughHelper(self, std::move(group), systemGroup.first, tally);
            co_await helper;
            if (!self) co_return;
            self->advanceCleanedCount(self->cleanedCount_ + static_cast<int>(systemGroup.second.size()));
            self->noteFreed(tally.total(), now(), false);
        }
    }

    const auto freeAfter = self->readFreeSpace();
    // A folder emptied down to a mount inside it stays, at what the look
    // reads of it now: never at its size before the clean.
    const auto keptAtMounts = CleanRemovalRun::keptAtMounts(snapshot, tally);
    std::map<std::string, std::int64_t> keptNow;
    if (!keptAtMounts.empty()) {
        auto sizing = self->offMain_.run(QualityOfService::userInitiated,
                                         [keptAtMounts] { return CleanRemovalRun::sizesNow(keptAtMounts); });
        keptNow = co_await sizing;
        if (!self) co_return;
    }
    const Date finishedAt = now();
    StageHold hold(*self);
    self->noteFreed(tally.total(), finishedAt, true);
    const auto stayed = [&](const CleanFinding& finding) { return !tally.removedIDs.contains(finding.id()); };
    self->setSnapshot(snapshot.filtered(stayed).remeasured(keptNow));
    self->review_->selection = CleanSelection{};
    self->review_->resync();

    CleanReceipt receipt;
    receipt.finishedAt = finishedAt;
    receipt.freed = tally.freed;
    receipt.trashed = tally.trashed;
    receipt.itemCount = static_cast<int>(tally.removedIDs.size());
    receipt.failures = tally.failures;
    receipt.wasStopped = stopped;
    receipt.untouchedCount = std::max(0, approvedCount - tally.attemptedCount);
    receipt.freeSpaceBefore = freeBefore;
    receipt.freeSpaceAfter = freeAfter;
    self->setLastReceipt(receipt);

    CleanRecord record;
    record.id = UUID::random();
    record.finishedAt = finishedAt;
    // Only what left the disk for good is freed; the Trash's share is
    // recorded apart, and counted when the Trash is emptied.
    record.bytesRemoved = tally.freed.total();
    record.bytesTrashed = tally.trashed.total();
    record.fileCount = tally.removedFiles();
    record.folderCount = tally.removedFolders;
    record.cleanTargets = tally.sortedTargets();
    self->appendHistory(record);
    // The history first: a page that hears of this reads it with the record in.
    self->tellRemovals(snapshot, tally);
    self->setCleaning(false);

    cleanLog().info(
        "clean finished (stopped: {}): {} removed, {} stayed, {} untouched, {} bytes freed ({} measured), {} bytes "
        "to the Trash",
        pub(receipt.wasStopped), pub(receipt.itemCount), pub(receipt.stayedCount()), pub(receipt.untouchedCount),
        pub(receipt.freedBytes()), pub(receipt.freed.measured), pub(receipt.trashedBytes()));
    CleanRemovalRun::logSpaceCheck(receipt);
}

QCoro::Task<> CleanService::removeThroughHelper(QPointer<CleanService> self, std::vector<CleanDisposalOrder> orders,
                                                PrivilegedRemoval::Target target, CleanTally& tally) {
    PrivilegedRemoving* remover = self->parts_.privilegedRemover;
    const bool approved = remover && self->parts_.helperApproved && self->parts_.helperApproved();
    auto allowed = CleanRemovalRun::screenForHelper(orders, target, approved, self->parts_.helperScreen, tally);
    if (allowed.empty()) co_return;
    auto exists = self->parts_.exists;
    auto call = remover->removeViaHelper(allowed, target);
    CleanRemovalRun::Reply reply = co_await call;
    CleanRemovalRun::settleHelperReply(orders, target, allowed, reply, exists, tally);
}

}  // namespace vantry
