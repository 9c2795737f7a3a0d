#include "disk/DiskScreenshotFinder.h"

namespace vantry {

DiskScreenshotFinder::DiskScreenshotFinder(const FileTypes& types, const Places& places)
    : types_(types), places_(places) {}

void DiskScreenshotFinder::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

bool DiskScreenshotFinder::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ScreenCaptureSurvey DiskScreenshotFinder::survey(const std::function<void(int)>& onProgress) {
    const auto everyThirtySecond = [&onProgress](int found) {
        if (onProgress && found % 32 == 0) onProgress(found);
    };
    return ScreenCaptureSurvey::run(ScreenCaptureSurvey::locations(places_), everyThirtySecond, *this);
}

}  // namespace vantry
