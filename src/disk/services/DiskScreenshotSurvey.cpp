#include "disk/services/DiskScreenshotSurvey.h"

#include "disk/ScreenCapture.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"

#include <QCoreApplication>

namespace vantry {

DiskScreenshotSurvey::DiskScreenshotSurvey(DiskServiceCore& core) : core_(core) {}

void DiskScreenshotSurvey::cancelAll() {
    for (const auto& weak : started_) {
        if (auto finder = weak.lock()) finder->cancel();
    }
}

void DiskScreenshotSurvey::survey(bool force) {
    auto& scan = core_.diskScan;
    if (!force && (scan.screenshots() || scan.screenshotSurveyRunning())) return;
    auto finder = core_.parts.makeScreenshotFinder();
    active_ = finder;
    std::erase_if(started_, [](const auto& weak) { return weak.expired(); });
    started_.push_back(finder);
    scan.setScreenshotSurveyRunning(true);
    scan.setScreenshotsFound(0);
    run(QPointer(this), std::move(finder));
}

QCoro::Task<> DiskScreenshotSurvey::run(QPointer<DiskScreenshotSurvey> self,
                                        std::shared_ptr<ScreenshotSurveyWorker> finder) {
    std::weak_ptr<ScreenshotSurveyWorker> weakFinder = finder;
    std::function<void(int)> onProgress = [self, weakFinder](int found) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, weakFinder, found] {
                auto reporting = weakFinder.lock();
                if (!self || !reporting || self->active_ != reporting) return;
                self->core_.diskScan.setScreenshotsFound(found);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [finder, onProgress] { return finder->survey(onProgress); });
    ScreenCaptureSurvey survey = co_await pending;
    if (!self || self->active_ != finder) co_return;
    auto& scan = self->core_.diskScan;
    scan.setScreenshots(std::move(survey));
    scan.setScreenshotSurveyRunning(false);
    self->active_.reset();
}

void DiskScreenshotSurvey::cancel() {
    auto finder = std::exchange(active_, nullptr);
    core_.diskScan.setScreenshotSurveyRunning(false);
    if (finder) finder->cancel();
}

void DiskScreenshotSurvey::selectNeverOpened() {
    auto& scan = core_.diskScan;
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
