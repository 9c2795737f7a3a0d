// The volume scan: the volume list and its selection, starting, following,
// stopping and applying a scan, clearing results, ejecting, and preparing a
// review of the selection.
#include "disk/DiskReviewPlan.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskService.h"
#include "files/FolderSizeCache.h"

#include <QCoreApplication>

#include <unordered_set>

namespace vantry {

namespace {

constexpr std::chrono::seconds kOverAYear{31'536'000};

}  // namespace

void DiskService::refreshVolumes() {
    runRefreshVolumes(QPointer(this));
    auto& scan = diskScan_;
    if (scan.history().records.empty() && parts_.loadHistory) scan.setHistory(CleanHistory{parts_.loadHistory()});
}

QCoro::Task<> DiskService::runRefreshVolumes(QPointer<DiskService> self) {
    auto list = self->parts_.listVolumes;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [list] { return list(); });
    auto volumes = co_await pending;
    if (self) self->applyVolumes(std::move(volumes));
}

void DiskService::applyVolumes(std::vector<DiskVolume> volumes) {
    diskScan_.setVolumes(volumes);
    reconcileSelectedVolume(volumes);
}

void DiskService::reconcileSelectedVolume(const std::vector<DiskVolume>& volumes) {
    if (volumes.empty()) return;
    auto& scan = diskScan_;
    const auto selected = scan.selectedVolumeID();
    if (selected && std::any_of(volumes.begin(), volumes.end(), [&](const DiskVolume& v) { return v.id == *selected; })) {
        return;
    }
    auto startup = std::find_if(volumes.begin(), volumes.end(),
                                [](const DiskVolume& volume) { return volume.role == VolumeRole::startup; });
    scan.setSelectedVolumeID(startup != volumes.end() ? startup->id : volumes.front().id);
    if (!selected) return;
    clearScanResults();
    scan.setShowingPicker(true);
    log_.info("the scanned volume is no longer mounted \u2014 its results were cleared");
}

void DiskService::selectVolume(const DiskVolume& volume) {
    if (volume.stance.kind() != VolumeStance::Kind::scannable) return;
    auto& scan = diskScan_;
    if (scan.selectedVolumeID() == volume.id) return;
    scan.setSelectedVolumeID(volume.id);
    clearScanResults();
}

void DiskService::dismissVolumePicker() {
    auto& scan = diskScan_;
    const auto phase = scan.phase().kind;
    if (scan.ledger() && (phase == DiskScanState::Phase::Kind::ready || phase == DiskScanState::Phase::Kind::stopped)) {
        scan.setShowingPicker(false);
    }
}

void DiskService::startScan() {
    auto& scan = diskScan_;
    auto volume = scan.selectedVolume();
    if (!volume || volume->stance.kind() != VolumeStance::Kind::scannable) return;
    if (scan.phase().kind == DiskScanState::Phase::Kind::scanning) return;
    auto scanner = parts_.makeScanner();
    activeScanner_ = scanner;
    scan.setPhase(DiskScanState::Phase::scanning());
    scan.setShowingPicker(false);
    scan.setProgress(ScanProgress{});
    const auto quietCacheAge = std::chrono::seconds(static_cast<std::int64_t>(scan.cacheQuietDays()) * 24 * 3'600);
    runScan(QPointer(this), std::move(scanner), *volume, std::chrono::system_clock::now(), quietCacheAge);
}

QCoro::Task<> DiskService::runScan(QPointer<DiskService> self, std::shared_ptr<DiskScanWorker> scanner,
                                   DiskVolume volume, Date now, std::chrono::seconds quietCacheAge) {
    // Every report crosses to the main thread on its own and lands only
    // while the scan is still under way.
    std::function<void(const ScanProgress&)> onProgress = [self](const ScanProgress& progress) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, progress] {
                if (!self) return;
                auto& scan = self->diskScan_;
                if (scan.phase().kind == DiskScanState::Phase::Kind::scanning) scan.setProgress(progress);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [scanner, volume, now, onProgress, quietCacheAge] {
        return scanner->scan(volume, now, onProgress, quietCacheAge, kOverAYear);
    });
    DiskScanSnapshot snapshot = co_await pending;
    if (!self || self->activeScanner_ != scanner) co_return;
    const bool complete = self->diskScan_.phase().kind != DiskScanState::Phase::Kind::stopped;
    self->applyScanSnapshot(snapshot, volume, complete);
}

void DiskService::applyScanSnapshot(const DiskScanSnapshot& snapshot, const DiskVolume& volume, bool complete) {
    auto& scan = diskScan_;
    scan.applySnapshot(snapshot);
    scan.setOpenedFolderFiles({});
    FolderSizeCache::shared().clear();
    ScanProgress progress = scan.progress();
    progress.unreadableLocations = snapshot.unreadableLocations;
    scan.setProgress(std::move(progress));
    scan.setLastScanned(std::chrono::system_clock::now());
    scan.setPhase(complete ? DiskScanState::Phase::ready() : DiskScanState::Phase::stopped());
    activeScanner_.reset();
    if (auto quickLook = scan.quickLook()) {
        std::unordered_set<std::string> known = scan.candidatePaths();
        for (const auto& file : *scan.safeFiles()) known.insert(file.candidate.path);
        for (const auto& file : *scan.needsYouFiles()) known.insert(file.candidate.path);
        quickLook->walk.retainPaths(known);
        scan.setQuickLook(std::move(quickLook));
    }
    std::int64_t safe = 0;
    for (const auto& category : snapshot.ledger.categories) safe += category.safeBytes;
    const std::int64_t used =
        std::max<std::int64_t>(0, snapshot.ledger.capacityBytes - snapshot.ledger.freeSpace.importantUsageBytes);
    log_.info("disk scan applied for {}: {} bytes removable, complete {}", pub(volume.name), std::min(safe, used),
              complete);
}

void DiskService::stopScan() {
    auto& scan = diskScan_;
    if (scan.phase().kind != DiskScanState::Phase::Kind::scanning) return;
    scan.setPhase(DiskScanState::Phase::stopped());
    if (activeScanner_) activeScanner_->stop();
    toast("Stopped \u2014 keeping what was measured. Some places were never read.", ToastStyle::info, "stop.circle");
    log_.info("disk scan stopped by the user");
}

void DiskService::clearScanResults() {
    cancelActiveScanner();
    auto& scan = diskScan_;
    scan.setLedger(std::nullopt);
    scan.setSafeFiles(emptyList<EvidencedFile>());
    scan.setNeedsYouFiles(emptyList<ReviewFile>());
    scan.setEverything(noCandidates());
    scan.setOpenedFolderFiles({});
    FolderSizeCache::shared().clear();
    // A documents survey of the old volume must not land afterwards.
    documents_.stopDocumentSurvey();
    scan.setDocuments(std::nullopt);
    scan.setScreenshots(std::nullopt);
    scan.setLockedCategories({});
    scan.setSelection(DiskSelection{});
    scan.setKeptPaths({});
    scan.setPhase(DiskScanState::Phase::idle());
    scan.setProgress(ScanProgress{});
}

void DiskService::cancelActiveScanner() {
    if (activeScanner_) activeScanner_->stop();
    activeScanner_.reset();
}

void DiskService::ejectVolume(const DiskVolume& volume) {
    // Never the disk of the home folder or of the root.
    if (volume.role == VolumeRole::startup || volume.mountPath == "/") return;
    runEject(QPointer(this), volume);
}

QCoro::Task<> DiskService::runEject(QPointer<DiskService> self, DiskVolume volume) {
    auto eject = self->parts_.eject;
    auto stepStarted = self->ejectWaits_->hookFor(volume.id);
    auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                      [eject, volume, stepStarted] { return eject(volume, stepStarted); });
    auto ejected = co_await pending;
    if (!self) co_return;
    self->ejectWaits_->end(volume.id);
    if (ejected) {
        auto& scan = self->diskScan_;
        if (scan.selectedVolumeID() == volume.id) {
            scan.setSelectedVolumeID(std::nullopt);
            self->clearScanResults();
        }
        self->refreshVolumes();
        // Once unmounted nothing on it is in use: a drive left powered is said
        // to be so, never called busy.
        if (ejected->powerOffFailure) {
            self->toast("Unmounted " + volume.name + ", but it could not be powered off.", ToastStyle::info, "eject.fill");
            self->log_.notice("unmounted {}; power-off failed: {}", pub(volume.name), pub(*ejected->powerOffFailure));
            co_return;
        }
        self->toast("Ejected " + volume.name, ToastStyle::success, "eject.fill");
        self->log_.info("ejected {}", pub(volume.name));
        co_return;
    }
    self->refreshVolumes();
    // A step that ran out of time says what it waited for; it need not be in use.
    self->toast(ejected.error().timedOut
                    ? "Couldn't eject " + volume.name + " \u00b7 " + ejected.error().reason
                    : volume.name + " is in use \u2014 close anything reading from it and try again.",
                ToastStyle::error, "eject.trianglebadge.exclamationmark");
    self->log_.error("eject failed for {}: {}", pub(volume.name), pub(ejected.error().reason));
}

void DiskService::deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) {
    auto& scan = diskScan_;
    auto built = DiskReviewPlan::build(scan.selection().paths, *scan.safeFiles(), *scan.needsYouFiles(),
                                       scan.candidatesAmong(scan.selection().paths), category);
    if (built.plan.empty()) return;
    if (!built.unmatched.empty()) {
        log_.error("{} selected paths had no verdict and were deselected", built.unmatched.size());
        DiskSelection selection = scan.selection();
        for (const auto& path : built.unmatched) selection.paths.erase(path);
        scan.setSelection(std::move(selection));
    }
    scan.setReviewPlan(std::move(built.plan));
    scan.setReviewCategory(category);
}

}  // namespace vantry
