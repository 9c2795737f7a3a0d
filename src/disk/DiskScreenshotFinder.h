#pragma once

#include "disk/ScreenCaptureSurvey.h"
#include "files/WalkStop.h"

#include <functional>

namespace vantry {

class FileTypes;
class Places;

// One run of the screenshot survey. The disk service makes a finder per
// survey, calls `survey` on a worker thread and may cancel it from the main
// thread. The cancel flag starts clear and is never cleared again, so a
// cancel that lands before the survey starts still holds and a superseded
// finder never walks on beside its successor.
class DiskScreenshotFinder {
public:
    DiskScreenshotFinder(const FileTypes& types, const Places& places);

    void cancel() { cancelFlag_.stop(); }
    bool isCancelled() const { return cancelFlag_.stopped(); }

    const FileTypes& types() const { return types_; }

    // The survey of the user's capture folders; blocks. `onProgress` hears
    // only every 32nd capture found (32, 64 ...), from worker threads.
    ScreenCaptureSurvey survey(const std::function<void(int found)>& onProgress = {});

private:
    const FileTypes& types_;
    const Places& places_;
    WalkStop cancelFlag_;
};

}  // namespace vantry
