// The screenshot survey.
#include "disk/ScreenCapture.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskService.h"

#include <QCoreApplication>

namespace vantry {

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
