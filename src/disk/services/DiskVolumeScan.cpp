#include "disk/services/DiskVolumeScan.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"
#include "files/FolderSizeCache.h"

#include <QCoreApplication>

#include <unordered_set>

namespace vantry {

namespace {

constexpr std::chrono::seconds kOverAYear{31'536'000};

}  // namespace

DiskVolumeScan::DiskVolumeScan(DiskServiceCore& core, DocumentSurveyDriver& documents)
    : core_(core), documents_(documents) {
    auto& diskScan = core_.diskScan;
    ejectWaits_ = new StepWaits([&diskScan](const std::string& volumeID, const std::optional<std::string>& waiting) {
        diskScan.setEjectWait(volumeID, waiting);
    }, std::chrono::milliseconds(static_cast<int>(kWaitSaidAfterSeconds * 1000)), this);
}

void DiskVolumeScan::stopWorker() {
    if (activeScanner_) activeScanner_->stop();
}

void DiskVolumeScan::refreshVolumes() {
    runRefreshVolumes(QPointer(this));
    auto& scan = core_.diskScan;
    auto& parts = core_.parts;
    if (scan.history().records.empty() && parts.loadHistory) scan.setHistory(CleanHistory{parts.loadHistory()});
}

QCoro::Task<> DiskVolumeScan::runRefreshVolumes(QPointer<DiskVolumeScan> self) {
    auto list = self->core_.parts.listVolumes;
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [list] { return list(); });
    auto volumes = co_await pending;
    if (self) self->applyVolumes(std::move(volumes));
}

void DiskVolumeScan::applyVolumes(std::vector<DiskVolume> volumes) {
    core_.diskScan.setVolumes(volumes);
    reconcileSelectedVolume(volumes);
    // Explore opened again reads the disk as it is now, as df would, not as
    // the scan or the last delete left it.
    core_.readVolumeAgain();
}

void DiskVolumeScan::reconcileSelectedVolume(const std::vector<DiskVolume>& volumes) {
    if (volumes.empty()) return;
    auto& scan = core_.diskScan;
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
    core_.log.info("the scanned volume is no longer mounted \u2014 its results were cleared");
}

void DiskVolumeScan::selectVolume(const DiskVolume& volume) {
    if (volume.stance.kind() != VolumeStance::Kind::scannable) return;
    auto& scan = core_.diskScan;
    if (scan.selectedVolumeID() == volume.id) return;
    scan.setSelectedVolumeID(volume.id);
    clearScanResults();
}

void DiskVolumeScan::dismissVolumePicker() {
    auto& scan = core_.diskScan;
    const auto phase = scan.phase().kind;
    if (scan.ledger() && (phase == DiskScanState::Phase::Kind::ready || phase == DiskScanState::Phase::Kind::stopped)) {
        scan.setShowingPicker(false);
    }
}

void DiskVolumeScan::startScan() {
    auto& scan = core_.diskScan;
    auto volume = scan.selectedVolume();
    if (!volume || volume->stance.kind() != VolumeStance::Kind::scannable) return;
    if (scan.phase().kind == DiskScanState::Phase::Kind::scanning) return;
    auto scanner = core_.parts.makeScanner();
    activeScanner_ = scanner;
    scan.setPhase(DiskScanState::Phase::scanning());
    scan.setShowingPicker(false);
    scan.setProgress(ScanProgress{});
    const auto quietCacheAge = std::chrono::seconds(static_cast<std::int64_t>(scan.cacheQuietDays()) * 24 * 3'600);
    runScan(QPointer(this), std::move(scanner), *volume, std::chrono::system_clock::now(), quietCacheAge);
}

QCoro::Task<> DiskVolumeScan::runScan(QPointer<DiskVolumeScan> self, std::shared_ptr<DiskScanWorker> scanner,
                                      DiskVolume volume, Date now, std::chrono::seconds quietCacheAge) {
    // Every report crosses to the main thread on its own and lands only
    // while the scan is still under way.
    std::function<void(const ScanProgress&)> onProgress = [self](const ScanProgress& progress) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, progress] {
                if (!self) return;
                auto& scan = self->core_.diskScan;
                if (scan.phase().kind == DiskScanState::Phase::Kind::scanning) scan.setProgress(progress);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [scanner, volume, now, onProgress, quietCacheAge] {
        return scanner->scan(volume, now, onProgress, quietCacheAge, kOverAYear);
    });
    DiskScanSnapshot snapshot = co_await pending;
    if (!self || self->activeScanner_ != scanner) co_return;
    const bool complete = self->core_.diskScan.phase().kind != DiskScanState::Phase::Kind::stopped;
    self->applyScanSnapshot(snapshot, volume, complete);
}

void DiskVolumeScan::applyScanSnapshot(const DiskScanSnapshot& snapshot, const DiskVolume& volume, bool complete) {
    auto& scan = core_.diskScan;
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
    const std::int64_t used = snapshot.ledger.usedBytes();
    core_.log.info("disk scan applied for {}: {} bytes removable, complete {}", pub(volume.name), std::min(safe, used),
              complete);
}

void DiskVolumeScan::stopScan() {
    auto& scan = core_.diskScan;
    if (scan.phase().kind != DiskScanState::Phase::Kind::scanning) return;
    scan.setPhase(DiskScanState::Phase::stopped());
    if (activeScanner_) activeScanner_->stop();
    core_.toast("Stopped \u2014 keeping what was measured. Some places were never read.", ToastStyle::info, "stop.circle");
    core_.log.info("disk scan stopped by the user");
}

void DiskVolumeScan::clearScanResults() {
    cancelActiveScanner();
    auto& scan = core_.diskScan;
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

void DiskVolumeScan::cancelActiveScanner() {
    if (activeScanner_) activeScanner_->stop();
    activeScanner_.reset();
}

void DiskVolumeScan::ejectVolume(const DiskVolume& volume) {
    // Never the disk of the home folder or of the root.
    if (volume.role == VolumeRole::startup || volume.mountPath == "/") return;
    runEject(QPointer(this), volume);
}

QCoro::Task<> DiskVolumeScan::runEject(QPointer<DiskVolumeScan> self, DiskVolume volume) {
    auto eject = self->core_.parts.eject;
    auto stepStarted = self->ejectWaits_->hookFor(volume.id);
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated,
                                      [eject, volume, stepStarted] { return eject(volume, stepStarted); });
    auto ejected = co_await pending;
    if (!self) co_return;
    self->ejectWaits_->end(volume.id);
    if (ejected) {
        auto& scan = self->core_.diskScan;
        if (scan.selectedVolumeID() == volume.id) {
            scan.setSelectedVolumeID(std::nullopt);
            self->clearScanResults();
        }
        self->refreshVolumes();
        // Once unmounted nothing on it is in use: a drive left powered is said
        // to be so, never called busy.
        if (ejected->powerOffFailure) {
            self->core_.toast("Unmounted " + volume.name + ", but it could not be powered off.", ToastStyle::info, "eject.fill");
            self->core_.log.notice("unmounted {}; power-off failed: {}", pub(volume.name), pub(*ejected->powerOffFailure));
            co_return;
        }
        self->core_.toast("Ejected " + volume.name, ToastStyle::success, "eject.fill");
        self->core_.log.info("ejected {}", pub(volume.name));
        co_return;
    }
    self->refreshVolumes();
    // A step that ran out of time says what it waited for; it need not be in use.
    self->core_.toast(ejected.error().timedOut
                    ? "Couldn't eject " + volume.name + " \u00b7 " + ejected.error().reason
                    : volume.name + " is in use \u2014 close anything reading from it and try again.",
                ToastStyle::error, "eject.trianglebadge.exclamationmark");
    self->core_.log.error("eject failed for {}: {}", pub(volume.name), pub(ejected.error().reason));
}

}  // namespace vantry
