#include "disk/DiskScreenshotFinder.h"

namespace vantry {

DiskScreenshotFinder::DiskScreenshotFinder(const FileTypes& types, const Places& places)
    : types_(types), places_(places) {}

ScreenCaptureSurvey DiskScreenshotFinder::survey(const std::function<void(int)>& onProgress) {
    const auto everyThirtySecond = [&onProgress](int found) {
        if (onProgress && found % 32 == 0) onProgress(found);
    };
    return ScreenCaptureSurvey::run(ScreenCaptureSurvey::locations(places_), everyThirtySecond, types_, cancelFlag_);
}

}  // namespace vantry
