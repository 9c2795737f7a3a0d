#include "disk/services/DiskSavedScans.h"

#include "disk/FileScanStore.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"

namespace vantry {

namespace {

bool isEmptyBook(const ScanBook& book) { return book.yours.empty() && book.adjustments.empty(); }

}  // namespace

DiskSavedScans::DiskSavedScans(DiskServiceCore& core)
    : core_(core),
      writer_(
          core_.parts.scans ? core_.parts.scans : (core_.parts.scans = std::make_shared<FileScanStore>()),
          core_.parts.scanBookExecutor ? core_.parts.scanBookExecutor : [](std::function<void()> job) {
              BackgroundLane::shared().utilityPool().start(std::move(job));
          }) {}

void DiskSavedScans::load() {
    if (!isEmptyBook(core_.diskScan.scans())) return;
    runLoad(QPointer(this));
}

QCoro::Task<> DiskSavedScans::runLoad(QPointer<DiskSavedScans> self) {
    auto store = self->core_.parts.scans;
    auto pending = self->core_.offMain.run(QualityOfService::utility, [store] { return store->load(); });
    ScanBook book = co_await pending;
    if (!self) co_return;
    auto& scan = self->core_.diskScan;
    const bool firstRead = !self->read_;
    self->read_ = true;
    if (isEmptyBook(scan.scans())) {
        self->core_.log.debug("scan book loaded: {} saved, {} adjusted", book.yours.size(), book.adjustments.size());
        scan.setScans(std::move(book));
        co_return;
    }
    if (!firstRead) co_return;
    // Changes made before the stored book was read go on top of it; the
    // user's change wins, and what earlier launches saved is not written away.
    const ScanBook changed = scan.scans();
    for (const auto& saved : changed.yours) book.save(saved);
    for (const auto& adjustment : changed.adjustments) book.adjust(adjustment.scan, adjustment.value);
    scan.setScans(std::move(book));
    self->persist();
}

void DiskSavedScans::save(const Scan& scan) {
    Scan copy = scan;
    if (copy.origin == ScanOrigin::suggested) copy.origin = ScanOrigin::user;
    ScanBook book = core_.diskScan.scans();
    book.save(copy);
    core_.diskScan.setScans(std::move(book));
    persist();
}

void DiskSavedScans::adjust(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) {
    ScanBook book = core_.diskScan.scans();
    book.adjust(scan, value, baseline);
    core_.diskScan.setScans(std::move(book));
    persist();
}

// The one writer keeps the order: the file ends with the newest book. Until
// the stored book has been read nothing is written: the read merges first.
void DiskSavedScans::persist() {
    if (!read_) {
        runLoad(QPointer(this));
        return;
    }
    writer_.request(core_.diskScan.scans());
}

}  // namespace vantry
