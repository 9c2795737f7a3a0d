// The saved-scan book and the screenshot survey.
#include "disk/ScreenCapture.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskService.h"

#include <QCoreApplication>

namespace vantry {

namespace {

bool isEmptyBook(const ScanBook& book) { return book.yours.empty() && book.adjustments.empty(); }

}  // namespace

// MARK: - Saved scans

void DiskService::loadScanBook() {
    if (!isEmptyBook(diskScan_.scans())) return;
    runLoadScanBook(QPointer(this));
}

QCoro::Task<> DiskService::runLoadScanBook(QPointer<DiskService> self) {
    auto store = self->parts_.scans;
    auto pending = self->offMain_.run(QualityOfService::utility, [store] { return store->load(); });
    ScanBook book = co_await pending;
    if (!self) co_return;
    auto& scan = self->diskScan_;
    const bool firstRead = !self->scanBookRead_;
    self->scanBookRead_ = true;
    if (isEmptyBook(scan.scans())) {
        self->log_.debug("scan book loaded: {} saved, {} adjusted", book.yours.size(), book.adjustments.size());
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
    self->persistScanBook();
}

void DiskService::saveScan(const Scan& scan) {
    Scan copy = scan;
    if (copy.origin == ScanOrigin::suggested) copy.origin = ScanOrigin::user;
    ScanBook book = diskScan_.scans();
    book.save(copy);
    diskScan_.setScans(std::move(book));
    persistScanBook();
}

void DiskService::adjustScan(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) {
    ScanBook book = diskScan_.scans();
    book.adjust(scan, value, baseline);
    diskScan_.setScans(std::move(book));
    persistScanBook();
}

// The one writer keeps the order: the file ends with the newest book. Until
// the stored book has been read nothing is written: the read merges first.
void DiskService::persistScanBook() {
    if (!scanBookRead_) {
        runLoadScanBook(QPointer(this));
        return;
    }
    scanBookWriter_.request(diskScan_.scans());
}

// MARK: - Screenshots

void DiskService::surveyScreenshots(bool force) {
    auto& scan = diskScan_;
    if (!force && (scan.screenshots() || scan.screenshotSurveyRunning())) return;
    auto finder = parts_.makeScreenshotFinder();
    activeScreenshots_ = finder;
    std::erase_if(startedScreenshots_, [](const auto& weak) { return weak.expired(); });
    startedScreenshots_.push_back(finder);
    scan.setScreenshotSurveyRunning(true);
    scan.setScreenshotsFound(0);
    runScreenshotSurvey(QPointer(this), std::move(finder));
}

QCoro::Task<> DiskService::runScreenshotSurvey(QPointer<DiskService> self,
                                               std::shared_ptr<ScreenshotSurveyWorker> finder) {
    std::weak_ptr<ScreenshotSurveyWorker> weakFinder = finder;
    std::function<void(int)> onProgress = [self, weakFinder](int found) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, weakFinder, found] {
                auto reporting = weakFinder.lock();
                if (!self || !reporting || self->activeScreenshots_ != reporting) return;
                self->diskScan_.setScreenshotsFound(found);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [finder, onProgress] { return finder->survey(onProgress); });
    ScreenCaptureSurvey survey = co_await pending;
    if (!self || self->activeScreenshots_ != finder) co_return;
    auto& scan = self->diskScan_;
    scan.setScreenshots(std::move(survey));
    scan.setScreenshotSurveyRunning(false);
    self->activeScreenshots_.reset();
}

void DiskService::cancelScreenshotSurvey() {
    auto finder = std::exchange(activeScreenshots_, nullptr);
    diskScan_.setScreenshotSurveyRunning(false);
    if (finder) finder->cancel();
}

void DiskService::selectNeverOpenedScreenshots() {
    auto& scan = diskScan_;
    if (!scan.screenshots()) return;
    std::set<std::string> paths;
    for (const auto& capture : ScreenCapture::neverOpened(scan.screenshots()->captures)) {
        paths.insert(capture.candidate.path);
    }
    paths = withoutStructural(paths, "/");
    if (paths.empty()) return;
    DiskSelection selection = scan.selection();
    selection.paths.insert(paths.begin(), paths.end());
    scan.setSelection(std::move(selection));
}

}  // namespace vantry
