#include "clean/services/CleanCommitRunner.h"

#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "clean/CleanLog.h"
#include "clean/CleanRemovalBatching.h"
#include "clean/CleanReceipt.h"
#include "clean/CleanRecord.h"
#include "clean/services/CleanServiceParts.h"
#include "helper/services/PrivilegedRemoving.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace vantry {

QCoro::Task<> CleanCommitRunner::run(std::vector<CleanFinding> approved, CleanScanSnapshot snapshot) {
    const QPointer<QObject> owner = reach_.owner;
    using Target = PrivilegedRemoval::Target;
    // A path kept (from any page) after the look, or inside an approved
    // folder, would go with it unseen: such a finding stays in the review.
    const auto kept = reach_.parts.ledgers->keepList();
    const auto heldBack = std::erase_if(approved, [&](const CleanFinding& finding) { return kept.guards(finding.path); });
    if (heldBack > 0) {
        cleanLog().notice("clean left out {} approved items that are kept or hold something kept; they stay in the review",
                          pub(heldBack));
    }
    const int approvedCount = static_cast<int>(approved.size());
    reach_.setCleanTotal(approvedCount);
    const auto freeBefore = reach_.parts.freeSpace();
    reach_.startFreedCount();
    CleanTally tally;
    auto now = reach_.parts.now;
    auto stopFlag = reach_.stopFlag;
    auto dispose = reach_.parts.dispose;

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
        const int base = reach_.cleanedCount();
        CleanRemovalRun::Progress progress = [owner, advance = reach_.advanceCleanedCount, base](int handled) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [owner, advance, base, handled] {
                    if (owner) advance(base + handled);
                },
                Qt::QueuedConnection);
        };
        auto pending = reach_.offMain.run(QualityOfService::userInitiated, [batch, stopFlag, progress, dispose] {
            return CleanRemovalRun::disposeLocally(batch, *stopFlag, progress, dispose);
        });
        std::vector<DisposalFunnel::Disposal> dispositions = co_await pending;
        if (!owner) co_return;
        auto escalated = CleanRemovalRun::tallyBatch(batch, dispositions, tally);
        escalations.insert(escalations.end(), escalated.begin(), escalated.end());
        reach_.advanceCleanedCount(base + static_cast<int>(dispositions.size()));
        reach_.noteFreed(tally.total(), now(), false);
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
            auto helper = removeThroughHelper(std::move(escalationGroup.second), escalationGroup.first, tally);
            co_await helper;
            if (!owner) co_return;
            reach_.noteFreed(tally.total(), now(), false);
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
            auto helper = removeThroughHelper(std::move(group), systemGroup.first, tally);
            co_await helper;
            if (!owner) co_return;
            reach_.advanceCleanedCount(reach_.cleanedCount() + static_cast<int>(systemGroup.second.size()));
            reach_.noteFreed(tally.total(), now(), false);
        }
    }

    const auto freeAfter = reach_.parts.freeSpace();
    // A folder emptied down to a mount inside it stays, at what the look
    // reads of it now: never at its size before the clean.
    const auto keptAtMounts = CleanRemovalRun::keptAtMounts(snapshot, tally);
    std::map<std::string, std::int64_t> keptNow;
    if (!keptAtMounts.empty()) {
        auto sizing = reach_.offMain.run(QualityOfService::userInitiated,
                                         [keptAtMounts] { return CleanRemovalRun::sizesNow(keptAtMounts); });
        keptNow = co_await sizing;
        if (!owner) co_return;
    }
    const Date finishedAt = now();
    reach_.asOneStage([&] {
        reach_.noteFreed(tally.total(), finishedAt, true);
        const auto stayed = [&](const CleanFinding& finding) { return !tally.removedIDs.contains(finding.id()); };
        reach_.setSnapshot(snapshot.filtered(stayed).remeasured(keptNow));
        reach_.clearReview();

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
        reach_.setLastReceipt(receipt);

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
        reach_.appendHistory(record);
        // The history first: a page that hears of this reads it with the record in.
        reach_.tellRemovals(snapshot, tally);
        reach_.setCleaning(false);

        cleanLog().info(
            "clean finished (stopped: {}): {} removed, {} stayed, {} untouched, {} bytes freed ({} measured), {} bytes "
            "to the Trash",
            pub(receipt.wasStopped), pub(receipt.itemCount), pub(receipt.stayedCount()), pub(receipt.untouchedCount),
            pub(receipt.freedBytes()), pub(receipt.freed.measured), pub(receipt.trashedBytes()));
        CleanRemovalRun::logSpaceCheck(receipt);
    });
}

QCoro::Task<> CleanCommitRunner::removeThroughHelper(std::vector<CleanDisposalOrder> orders,
                                                     PrivilegedRemoval::Target target, CleanTally& tally) {
    PrivilegedRemoving* remover = reach_.parts.privilegedRemover;
    const bool approved = remover && reach_.parts.helperApproved && reach_.parts.helperApproved();
    auto allowed = CleanRemovalRun::screenForHelper(orders, target, approved, reach_.parts.helperScreen, tally);
    if (allowed.empty()) co_return;
    auto exists = reach_.parts.exists;
    auto call = remover->removeViaHelper(allowed, target);
    CleanRemovalRun::Reply reply = co_await call;
    CleanRemovalRun::settleHelperReply(orders, target, allowed, reply, exists, tally);
}

}  // namespace vantry
