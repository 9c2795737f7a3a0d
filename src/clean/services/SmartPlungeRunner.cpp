#include "clean/services/SmartPlungeRunner.h"

#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "clean/CleanLedgerStore.h"
#include "clean/CleanLog.h"
#include "clean/CleanScanner.h"
#include "clean/SmartPlungePolicy.h"
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"

namespace vantry {

namespace {

constexpr const char* kReceiptNotification = "vantry.clean.smartPlunge.receipt";

}  // namespace

SmartPlungeRunner::SmartPlungeRunner(SmartPlungeReach reach) : reach_(std::move(reach)) {}

QCoro::Task<> SmartPlungeRunner::plunge(bool scheduled) {
    // The runner goes with its service: after each wait, nothing of it is
    // read unless the service is still there.
    const QPointer<QObject> owner = reach_.owner;
    if (!owner || reach_.isBusy()) co_return;
    auto hydration = reach_.hydrate();
    co_await hydration;
    // Another run may have started while the ledgers were read.
    if (!owner || reach_.isPlunging()) co_return;
    reach_.setPlunging(true);

    auto context = reach_.scanContext();
    const auto enabled = reach_.ledger.enabledGroups();
    CleanDetectorFleet detectors;
    auto catalogue = reach_.detectors();
    for (auto& detector : catalogue) {
        if (SmartPlungePolicy::includes(detector->target(), enabled)) detectors.push_back(std::move(detector));
    }
    auto scanner = reach_.scanner;
    auto pending = reach_.offMain.run(QualityOfService::utility, [scanner, detectors, context] {
        return scanner->scan(detectors, context, [](const CleanScanProgress&) {});
    });
    CleanScanSnapshot scanned = co_await pending;
    if (!owner) co_return;
    // Nobody reviews a plunge: what the user kept from any page while it
    // looked, and a finding that holds a kept item (which would go with it),
    // is left out before anything counts or goes; it waits for a review.
    const auto keptAfterTheLook = reach_.ledgers->keepList();
    const CleanScanSnapshot snapshot =
        scanned.filtered([&](const CleanFinding& finding) { return !keptAfterTheLook.guards(finding.path); });
    const std::int64_t found = snapshot.totalBytes();
    auto now = reach_.now;

    if (scheduled && !SmartPlungePolicy::clearsFloor(found)) {
        cleanLog().info("scheduled plunge stayed quiet: {} bytes found, below the floor", pub(found));
        // The look is remembered, so the next one waits a whole period
        // instead of scanning again at every wake.
        auto ledger = reach_.ledger.checked(now());
        reach_.ledgers->savePlungeLedger(ledger);
        reach_.publishLedger(std::move(ledger));
        reach_.setPlunging(false);
        co_return;
    }

    reach_.startFreedCount();
    CleanTally tally;
    std::vector<CleanDisposalOrder> orders;
    orders.reserve(snapshot.findings.size());
    for (const auto& finding : snapshot.findings) orders.push_back(CleanDisposalOrder::forFinding(finding));
    auto dispose = reach_.dispose;
    const auto batches = CleanRemovalRun::batches(orders);
    for (const auto& cut : batches) {
        // And what was kept while earlier batches went.
        const auto kept = reach_.ledgers->keepList();
        std::vector<CleanDisposalOrder> batch;
        for (const auto& order : cut) {
            if (!kept.guards(order.request.path)) batch.push_back(order);
        }
        // Nothing stops a scheduled clean: its flag is never set.
        auto batchRun = reach_.offMain.run(QualityOfService::utility, [batch, dispose] {
            return CleanRemovalRun::disposeLocally(batch, CleanStopFlag{}, nullptr, dispose);
        });
        std::vector<DisposalFunnel::Disposal> dispositions = co_await batchRun;
        if (!owner) co_return;
        for (std::size_t index = 0; index < dispositions.size(); ++index) {
            tally.recordLocal(batch[index], dispositions[index]);
        }
        reach_.noteFreed(tally.total(), now(), false);
    }

    const std::int64_t removed = tally.total();
    const std::int64_t freed = tally.freed.total();
    const Date finishedAt = now();
    reach_.noteFreed(removed, finishedAt, true);

    auto ledger = reach_.ledger.recording(found, freed, finishedAt);
    reach_.ledgers->savePlungeLedger(ledger);
    reach_.publishLedger(std::move(ledger));

    CleanRecord record;
    record.id = UUID::random();
    record.finishedAt = finishedAt;
    record.bytesRemoved = freed;
    record.bytesTrashed = tally.trashed.total();
    record.fileCount = tally.removedFiles();
    record.folderCount = tally.removedFolders;
    record.cleanTargets = tally.sortedTargets();
    reach_.appendHistory(record);

    cleanLog().info("verid evoruv finished (scheduled: {}): {} bytes freed ({} measured), {} stayed", pub(scheduled),
                    pub(freed), pub(tally.freed.measured), pub(tally.failures.size()));
    if (scheduled) {
        auto notifications = reach_.notifications;
        if (notifications && notifications->isAvailable()) {
            notifications->post(QString::fromStdString(SmartPlungePolicy::receiptTitle()),
                                QString::fromStdString(SmartPlungePolicy::receiptBody(freed)),
                                QString::fromLatin1(kReceiptNotification));
        }
    }
    reach_.setPlunging(false);
}

QCoro::Task<> SmartPlungeRunner::dueCheck() {
    const QPointer<QObject> owner = reach_.owner;
    if (!owner) co_return;
    // The schedule is the stored one, never the default of an unloaded ledger.
    auto hydration = reach_.hydrate();
    co_await hydration;
    if (!owner || !reach_.ledger.isDue(reach_.now())) co_return;
    auto run = plunge(true);
    co_await run;
}

}  // namespace vantry
