#include "clean/services/CleanService.h"

#include "base/services/BackgroundLane.h"
#include "clean/CleanFleet.h"
#include "clean/CleanLog.h"
#include "clean/services/CleanCommitRunner.h"
#include "clean/services/SmartPlungeRunner.h"
#include "files/ScanScope.h"
#include "helper/services/PrivilegedRemoving.h"
#include "model/AppDefaults.h"
#include "model/VolumeCapacityReading.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/qt/FileManagerReveal.h"
#include "platform/qt/UserNotifications.h"
#include "removal/services/RemovalBulletin.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace vantry {

CleanService::CleanService(CleanServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    auto& p = parts_;
    if (!p.ledgers) p.ledgers = CleanLedgerStore::shared();
    if (!p.notifications) p.notifications = systemNotifications();
    if (!p.reveal) p.reveal = revealInFileManager;
    if (!p.detectors) p.detectors = [] { return CleanFleet::standard(); };
    if (!p.runningBundleIDs) p.runningBundleIDs = [] { return CleanScanner::runningBundleIDs(); };
    if (!p.readsOtherAppData) p.readsOtherAppData = [] { return ScanScope::current().readsOtherAppData; };
    if (!p.dispose) {
        p.dispose = [](const DisposalFunnel::Request& request) { return DisposalFunnel::dispose(request); };
    }
    if (!p.helperScreen) {
        p.helperScreen = [](const std::vector<std::string>& paths, PrivilegedRemoval::Target target) {
            return CleanRemovalRun::helperPreScreen(paths, target, DisposalFunnel::processContext());
        };
    }
    if (!p.exists) p.exists = CleanRemovalRun::existsWithoutFollowing;
    if (p.homeDirectory.empty()) p.homeDirectory = Places::current().home();
    if (!p.freeSpace) {
        p.freeSpace = [home = p.homeDirectory]() -> std::optional<std::int64_t> {
            auto reading = VolumeCapacityReading::read(home);
            if (!reading) return std::nullopt;
            return reading->free.posixBytes;
        };
    }
    if (!p.now) p.now = [] { return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()); };
    if (!p.scanDurations) {
        p.scanDurations = [] {
            return ScanDurationEstimate::fromHistory(ScanDurationEstimate::loadHistory(AppDefaults::store()));
        };
    }
    if (!p.recordScanDurations) {
        p.recordScanDurations = [](const std::map<CleanTarget, double>& durations) {
            ScanDurationEstimate::record(durations, AppDefaults::store());
        };
    }
    scanner_ = std::make_shared<CleanScanner>(p.scanDurations, p.recordScanDurations);
    review_ = new CleanSelectionStore(this);
    plunges_ = std::make_unique<SmartPlungeRunner>(SmartPlungeReach{
        .owner = this,
        .detectors = parts_.detectors,
        .ledgers = parts_.ledgers,
        .dispose = parts_.dispose,
        .now = parts_.now,
        .notifications = parts_.notifications,
        .scanner = scanner_,
        .offMain = offMain_,
        .ledger = plungeLedger_,
        .isBusy = [this] { return isScanning_ || isCleaning_ || isPlunging_; },
        .isPlunging = [this] { return isPlunging_; },
        .hydrate = [this] { return hydrate(); },
        .scanContext = [this] { return scanContext(false); },
        .setPlunging = [this](bool plunging) { setPlunging(plunging); },
        .publishLedger = [this](SmartPlungeLedger ledger) { publishPlungeLedger(std::move(ledger), false); },
        .startFreedCount =
            [this] {
                setFreedSoFar(0);
                lastSpaceRefreshAt_.reset();
            },
        .noteFreed = [this](std::int64_t total, Date at, bool force) { noteFreed(total, at, force); },
        .appendHistory = [this](const CleanRecord& record) { appendHistory(record); },
    });
    commits_ = std::make_unique<CleanCommitRunner>(CleanCommitReach{
        .owner = this,
        .parts = parts_,
        .stopFlag = stopFlag_,
        .offMain = offMain_,
        .cleanedCount = [this] { return cleanedCount_; },
        .setCleanTotal = [this](int total) { setCleanTotal(total); },
        .advanceCleanedCount = [this](int count) { advanceCleanedCount(count); },
        .startFreedCount =
            [this] {
                setFreedSoFar(0);
                lastSpaceRefreshAt_.reset();
            },
        .noteFreed = [this](std::int64_t total, Date at, bool force) { noteFreed(total, at, force); },
        .asOneStage =
            [this](const std::function<void()>& changes) {
                StageHold hold(*this);
                changes();
            },
        .setSnapshot = [this](CleanScanSnapshot snapshot) { setSnapshot(std::move(snapshot)); },
        .clearReview =
            [this] {
                review_->selection = CleanSelection{};
                review_->resync();
            },
        .setLastReceipt = [this](CleanReceipt receipt) { setLastReceipt(std::move(receipt)); },
        .appendHistory = [this](const CleanRecord& record) { appendHistory(record); },
        .tellRemovals = [this](const CleanScanSnapshot& looked, const CleanTally& tally) { tellRemovals(looked, tally); },
        .setCleaning = [this](bool cleaning) { setCleaning(cleaning); },
    });
    scheduler_ = std::make_unique<SmartPlungeScheduler>(p.activityPlan);
    if (p.removals) connect(p.removals, &RemovalBulletin::went, this, &CleanService::followRemoval);
}

CleanService::~CleanService() {
    if (scanStop_) scanStop_->request_stop();
    stopFlag_->set();
}

// MARK: - Observed fields

CleanStage CleanService::stage() const {
    return cleanStage(isCleaning_, lastReceipt_.has_value(), isScanning_, snapshot_.has_value());
}

void CleanService::updateStage() {
    if (stageHolds_ > 0) return;
    auto now = stage();
    if (now == stage_) return;
    stage_ = now;
    emit stageChanged();
}

void CleanService::setSnapshot(std::optional<CleanScanSnapshot> snapshot) {
    const bool changed = snapshot != snapshot_;
    snapshot_ = std::move(snapshot);
    review_->apply(snapshot_);
    if (changed) emit snapshotChanged();
    updateStage();
}

void CleanService::showLook(CleanScanSnapshot snapshot, CleanSelectionStore::Prepared review) {
    const bool changed = snapshot_ != snapshot;
    snapshot_ = std::move(snapshot);
    review_->load(std::move(review));
    if (changed) emit snapshotChanged();
    updateStage();
}

void CleanService::setScanProgress(std::optional<CleanScanProgress> progress) {
    if (progress == scanProgress_) return;
    scanProgress_ = std::move(progress);
    emit scanProgressChanged();
}

void CleanService::setScanning(bool scanning) {
    if (scanning == isScanning_) return;
    isScanning_ = scanning;
    emit scanningChanged();
    updateStage();
}

void CleanService::setCleaning(bool cleaning) {
    if (cleaning == isCleaning_) return;
    isCleaning_ = cleaning;
    emit cleaningChanged();
    updateStage();
}

void CleanService::setCleanedCount(int count) {
    if (count == cleanedCount_) return;
    cleanedCount_ = count;
    emit cleanedCountChanged();
}

void CleanService::setCleanTotal(int total) {
    if (total == cleanTotal_) return;
    cleanTotal_ = total;
    emit cleanTotalChanged();
}

void CleanService::setLastReceipt(std::optional<CleanReceipt> receipt) {
    if (receipt == lastReceipt_) return;
    lastReceipt_ = std::move(receipt);
    emit receiptChanged();
    updateStage();
}

void CleanService::setPlunging(bool plunging) {
    if (plunging == isPlunging_) return;
    isPlunging_ = plunging;
    emit plungingChanged();
}

void CleanService::setFreedSoFar(std::int64_t bytes) {
    if (bytes == freedSoFar_) return;
    freedSoFar_ = bytes;
    emit freedSoFarChanged();
}

void CleanService::setKeepList(CleanKeepList list) {
    if (list == keepList_) return;
    keepList_ = std::move(list);
    emit keepListChanged();
}

void CleanService::setHistory(CleanHistory history) {
    if (history == history_) return;
    history_ = std::move(history);
    emit historyChanged();
}

void CleanService::publishPlungeLedger(SmartPlungeLedger ledger, bool notifyAlways) {
    const bool changed = ledger != plungeLedger_;
    plungeLedger_ = std::move(ledger);
    if (changed || notifyAlways) emit plungeLedgerChanged();
}

void CleanService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}


// MARK: - Scan

CleanScanContext CleanService::scanContext(bool withHelper) {
    // The stored keep list is the one truth: the disk pages keep paths too.
    setKeepList(parts_.ledgers->keepList());
    CleanScanContext context;
    context.homeDirectory = parts_.homeDirectory;
    context.places = parts_.places;
    context.hasFullDiskAccess = parts_.readsOtherAppData();
    context.hasPrivilegedHelper =
        withHelper && parts_.privilegedRemover && parts_.helperApproved && parts_.helperApproved();
    context.keepList = keepList_;
    context.runningBundleIDs = parts_.runningBundleIDs();
    if (context.runningBundleIDs && context.runningBundleIDs->empty()) context.runningBundleIDs.reset();
    context.installedBundleIDs = parts_.installedBundleIDs ? parts_.installedBundleIDs() : std::nullopt;
    context.now = parts_.now();
    return context;
}

void CleanService::startScan() {
    if (isScanning_ || isCleaning_) return;
    hydrateNowIfNeeded();
    StageHold hold(*this);
    setLastReceipt(std::nullopt);
    setSnapshot(std::nullopt);
    review_->selection = CleanSelection{};
    review_->resync();
    setScanProgress(std::nullopt);
    setScanning(true);
    auto context = scanContext(true);
    cleanLog().info("clean scan started (fda: {}, helper: {})", pub(context.hasFullDiskAccess),
                    pub(context.hasPrivilegedHelper));
    scanStop_.emplace();
    runScan(QPointer(this), std::move(context), ++scanGeneration_, scanStop_->get_token());
}

void CleanService::stopScan() {
    if (scanStop_) scanStop_->request_stop();
}

QCoro::Task<> CleanService::runScan(QPointer<CleanService> self, CleanScanContext context, std::uint64_t generation,
                                    std::stop_token stop) {
    auto scanner = self->scanner_;
    auto fleet = self->parts_.detectors();
    // Reports cross to the main thread one by one; one that lands after the
    // scan ended, or belongs to an earlier scan, is dropped.
    CleanScanner::Progress progress = [self, generation](const CleanScanProgress& report) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, report] {
                if (!self || self->scanGeneration_ != generation || !self->isScanning_) return;
                self->setScanProgress(report);
            },
            Qt::QueuedConnection);
    };
    // The review's layout is made here too, ahead of the page that shows it,
    // from the ticks and controls as the look began; the main thread only
    // takes it in.
    struct Look {
        CleanScanSnapshot snapshot;
        CleanSelectionStore::Prepared review;
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                      [scanner, fleet, context, progress, stop, inputs = self->review_->layoutInputs(),
                                       hold = self->parts_.beforeReviewLayout] {
                                          Look look{scanner->scan(fleet, context, progress, stop), {}};
                                          if (stop.stop_requested()) return look;
                                          if (hold) hold();
                                          look.review = CleanSelectionStore::prepare(look.snapshot.findings, inputs);
                                          return look;
                                      });
    Look result = co_await pending;
    if (!self || self->scanGeneration_ != generation) co_return;
    StageHold hold(*self);
    self->scanStop_.reset();
    self->setScanning(false);
    self->setScanProgress(std::nullopt);
    if (stop.stop_requested()) {
        cleanLog().notice("clean scan stopped \u2014 a stopped look shows nothing");
        co_return;
    }
    self->showLook(std::move(result.snapshot), std::move(result.review));
}

// MARK: - Clean

QCoro::Task<> CleanService::clean(std::vector<CleanFinding> approved) {
    if (!snapshot_ || isCleaning_ || isScanning_ || approved.empty()) co_return;
    setCleaning(true);
    setCleanedCount(0);
    stopFlag_->clear();
    auto run = commits_->run(std::move(approved), *snapshot_);
    co_await run;
}

void CleanService::stopClean() {
    if (!isCleaning_) return;
    cleanLog().notice("clean stopping \u2014 what has already gone is counted");
    stopFlag_->set();
}

void CleanService::dismissReceipt() { setLastReceipt(std::nullopt); }

void CleanService::noteFreed(std::int64_t total, Date at, bool force) {
    setFreedSoFar(std::max<std::int64_t>(total, 0));
    if (!force && lastSpaceRefreshAt_) {
        const auto wait = std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(kSpaceRefreshSeconds));
        if (at < *lastSpaceRefreshAt_ + wait) return;
    }
    lastSpaceRefreshAt_ = at;
    if (parts_.refreshDiskSpace) parts_.refreshDiskSpace();
}

void CleanService::advanceCleanedCount(int count) { setCleanedCount(std::max(cleanedCount_, count)); }

// MARK: - Ledgers

QCoro::Task<> CleanService::hydrate() {
    if (isHydrated_) co_return;
    QPointer self(this);
    auto store = parts_.ledgers;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [store] { return store->load(); });
    CleanLedgers ledgers = co_await pending;
    // A hydration made meanwhile holds what is newer.
    if (!self || self->isHydrated_) co_return;
    self->hydrate(ledgers);
}

void CleanService::hydrate(const CleanLedgers& ledgers) {
    publishPlungeLedger(ledgers.plunge, false);
    setKeepList(ledgers.keep);
    setHistory(ledgers.history);
    if (ledgers.diskCapacityBytes != diskCapacityBytes_) {
        diskCapacityBytes_ = ledgers.diskCapacityBytes;
        emit diskCapacityChanged();
    }
    if (!isHydrated_) {
        isHydrated_ = true;
        emit hydratedChanged();
    }
    cleanLog().debug("ledgers hydrated: {} kept, {} records", pub(keepList_.count()), pub(history_.records.size()));
    armPlungeActivity();
}

void CleanService::hydrateNowIfNeeded() {
    if (!isHydrated_) hydrate(parts_.ledgers->load());
}

void CleanService::followRemoval(const RemovalNotice& notice) {
    if (notice.source == kRemovalSource) return;
    if (snapshot_) setSnapshot(snapshot_->after(notice));
    if (isHydrated_) reloadHistory();
}

void CleanService::tellRemovals(const CleanScanSnapshot& looked, const CleanTally& tally) {
    if (!parts_.removals) return;
    RemovalNotice notice{std::string(kRemovalSource), {}};
    for (const auto& finding : looked.findings) {
        if (!tally.removedIDs.contains(finding.id())) continue;
        const auto freed = tally.freedByID.find(finding.id());
        notice.items.push_back({finding.path, finding.bytes, freed == tally.freedByID.end() ? 0 : freed->second});
    }
    parts_.removals->publish(notice);
}

void CleanService::reloadHistory() {
    hydrateNowIfNeeded();
    setHistory(CleanHistory{parts_.ledgers->history()});
}

void CleanService::appendHistory(const CleanRecord& record) {
    setHistory(CleanHistory{parts_.ledgers->appendHistory(record)});
}

void CleanService::keepAlways(const std::vector<CleanFinding>& findings) {
    if (findings.empty()) return;
    hydrateNowIfNeeded();
    std::vector<std::string> paths;
    paths.reserve(findings.size());
    for (const auto& finding : findings) paths.push_back(finding.path);
    auto change = parts_.ledgers->keep(paths);
    setKeepList(change.list);
    if (!change.refused.empty()) toast(keepListFullMessage(), ToastStyle::error, "exclamationmark.triangle");
    if (snapshot_) {
        // What the list holds now leaves the review; what it refused stays.
        std::set<std::string> gone;
        for (const auto& finding : findings) {
            if (keepList_.paths.contains(trimTrailingSlashes(finding.path))) gone.insert(finding.id());
        }
        setSnapshot(snapshot_->filtered([&](const CleanFinding& finding) { return !gone.contains(finding.id()); }));
    }
    cleanLog().notice("kept always: {} from {}", pub(findings.size()), pub(rawValue(findings.front().target)));
}

void CleanService::offerAgain(const std::string& path) {
    hydrateNowIfNeeded();
    setKeepList(parts_.ledgers->offerAgain(path));
    cleanLog().notice("offered again: one kept item");
}

void CleanService::reveal(const CleanFinding& finding) {
    // A press that can show nothing says why, never nothing at all.
    if (const Outcome shown = parts_.reveal(finding.path); shown.isFailure())
        toast(outcomeSentence(shown, kRevealAct), ToastStyle::error, "exclamationmark.triangle");
}

std::vector<CleanComparison> CleanService::snapshotComparisons() const {
    if (!snapshot_) return {};
    return CleanComparisonPicker::comparisons(snapshot_->totalBytes(), {diskCapacityBytes_, std::nullopt});
}

std::vector<CleanComparison> CleanService::receiptComparisons() const {
    if (!lastReceipt_) return {};
    return CleanComparisonPicker::comparisons(lastReceipt_->freedBytes(), {diskCapacityBytes_, std::nullopt});
}

// MARK: - Scheduled clean

QCoro::Task<> CleanService::plunge(bool scheduled) { return plunges_->plunge(scheduled); }

void CleanService::armPlungeActivity() {
    if (plungeLedger_.schedule == SmartPlungeSchedule::off) return;
    scheduler_->start([plunges = plunges_.get()] { return plunges->dueCheck(); });
}

QCoro::Task<> CleanService::runScheduledPlungeIfDue() { return plunges_->dueCheck(); }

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
