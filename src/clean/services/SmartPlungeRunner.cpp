// The scheduled clean: its background activity, the due check, the schedule
// and group settings, and the unattended run itself.
#include "base/services/BackgroundLane.h"
#include "clean/CleanLog.h"
#include "clean/SmartPlungePolicy.h"
#include "clean/services/CleanService.h"
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"

namespace vantry {

namespace {

constexpr const char* kReceiptNotification = "vantry.clean.smartPlunge.receipt";

}  // namespace

QCoro::Task<> CleanService::plunge(bool scheduled) { return runPlunge(QPointer(this), scheduled); }

QCoro::Task<> CleanService::runPlunge(QPointer<CleanService> self, bool scheduled) {
    if (!self || self->isScanning_ || self->isCleaning_ || self->isPlunging_) co_return;
    auto hydration = self->hydrate();
    co_await hydration;
    // Another run may have started while the ledgers were read.
    if (!self || self->isPlunging_) co_return;
    self->setPlunging(true);

    auto context = self->scanContext(false);
    const auto enabled = self->plungeLedger_.enabledGroups();
    CleanDetectorFleet detectors;
    auto catalogue = self->parts_.detectors();
    for (auto& detector : catalogue) {
        if (SmartPlungePolicy::includes(detector->target(), enabled)) detectors.push_back(std::move(detector));
    }
    auto scanner = self->scanner_;
    auto pending = self->offMain_.run(QualityOfService::utility, [scanner, detectors, context] {
        return scanner->scan(detectors, context, [](const CleanScanProgress&) {});
    });
    CleanScanSnapshot scanned = co_await pending;
    if (!self) co_return;
    // Nobody reviews a plunge: what the user kept from any page while it
    // looked, and a finding that holds a kept item (which would go with it),
    // is left out before anything counts or goes; it waits for a review.
    const auto keptAfterTheLook = self->parts_.ledgers->keepList();
    const CleanScanSnapshot snapshot =
        scanned.filtered([&](const CleanFinding& finding) { return !keptAfterTheLook.guards(finding.path); });
    const std::int64_t found = snapshot.totalBytes();
    auto now = self->parts_.now;

    if (scheduled && !SmartPlungePolicy::clearsFloor(found)) {
        cleanLog().info("scheduled plunge stayed quiet: {} bytes found, below the floor", pub(found));
        // The look is remembered, so the next one waits a whole period
        // instead of scanning again at every wake.
        auto ledger = self->plungeLedger_.checked(now());
        self->parts_.ledgers->savePlungeLedger(ledger);
        self->publishPlungeLedger(std::move(ledger), false);
        self->setPlunging(false);
        co_return;
    }

    self->setFreedSoFar(0);
    self->lastSpaceRefreshAt_.reset();
    CleanTally tally;
    std::vector<CleanDisposalOrder> orders;
    orders.reserve(snapshot.findings.size());
    for (const auto& finding : snapshot.findings) orders.push_back(CleanDisposalOrder::forFinding(finding));
    auto dispose = self->parts_.dispose;
    const auto batches = CleanRemovalRun::batches(orders);
    for (const auto& cut : batches) {
        // And what was kept while earlier batches went.
        const auto kept = self->parts_.ledgers->keepList();
        std::vector<CleanDisposalOrder> batch;
        for (const auto& order : cut) {
            if (!kept.guards(order.request.path)) batch.push_back(order);
        }
        // Nothing stops a scheduled clean: its flag is never set.
        auto batchRun = self->offMain_.run(QualityOfService::utility, [batch, dispose] {
            return CleanRemovalRun::disposeLocally(batch, CleanStopFlag{}, nullptr, dispose);
        });
        std::vector<DisposalFunnel::Disposal> dispositions = co_await batchRun;
        if (!self) co_return;
        for (std::size_t index = 0; index < dispositions.size(); ++index) {
            tally.recordLocal(batch[index], dispositions[index]);
        }
        self->noteFreed(tally.total(), now(), false);
    }

    const std::int64_t removed = tally.total();
    const std::int64_t freed = tally.freed.total();
    const Date finishedAt = now();
    self->noteFreed(removed, finishedAt, true);

    auto ledger = self->plungeLedger_.recording(found, freed, finishedAt);
    self->parts_.ledgers->savePlungeLedger(ledger);
    self->publishPlungeLedger(std::move(ledger), false);

    CleanRecord record;
    record.id = UUID::random();
    record.finishedAt = finishedAt;
    record.bytesRemoved = freed;
    record.bytesTrashed = tally.trashed.total();
    record.fileCount = tally.removedFiles();
    record.folderCount = tally.removedFolders;
    record.cleanTargets = tally.sortedTargets();
    self->appendHistory(record);

    cleanLog().info("verid evoruv finished (scheduled: {}): {} bytes freed ({} measured), {} stayed", pub(scheduled),
                    pub(freed), pub(tally.freed.measured), pub(tally.failures.size()));
    if (scheduled) {
        auto notifications = self->parts_.notifications;
        if (notifications && notifications->isAvailable()) {
            notifications->post(QString::fromStdString(SmartPlungePolicy::receiptTitle()),
                                QString::fromStdString(SmartPlungePolicy::receiptBody(freed)),
                                QString::fromLatin1(kReceiptNotification));
        }
    }
    self->setPlunging(false);
}

void CleanService::armPlungeActivity() {
    if (plungeLedger_.schedule == SmartPlungeSchedule::off) return;
    scheduler_->start([weak = QPointer(this)] { return dueCheck(weak); });
}

QCoro::Task<> CleanService::runScheduledPlungeIfDue() { return dueCheck(QPointer(this)); }

QCoro::Task<> CleanService::dueCheck(QPointer<CleanService> self) {
    if (!self) co_return;
    // The schedule is the stored one, never the default of an unloaded ledger.
    auto hydration = self->hydrate();
    co_await hydration;
    if (!self || !self->plungeLedger_.isDue(self->parts_.now())) co_return;
    auto run = runPlunge(self, true);
    co_await run;
}

void CleanService::setPlungeSchedule(SmartPlungeSchedule schedule) {
    hydrateNowIfNeeded();
    auto ledger = plungeLedger_;
    ledger.schedule = schedule;
    publishPlungeLedger(ledger, true);
    parts_.ledgers->savePlungeLedger(plungeLedger_);
    if (schedule != SmartPlungeSchedule::off) {
        armPlungeActivity();
    } else {
        scheduler_->stop();
    }
    cleanLog().info("verid evoruv schedule set: {}", pub(rawValue(schedule)));
}

void CleanService::setPlungeGroup(SmartPlungeGroup group, bool enabled) {
    hydrateNowIfNeeded();
    auto groups = plungeLedger_.enabledGroups();
    if (enabled) {
        groups.insert(group);
    } else {
        groups.erase(group);
    }
    auto ledger = plungeLedger_;
    ledger.groups = std::move(groups);
    publishPlungeLedger(ledger, true);
    parts_.ledgers->savePlungeLedger(plungeLedger_);
    cleanLog().info("verid evoruv group {} set: {}", pub(rawValue(group)), pub(enabled));
}

}  // namespace vantry
