#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The screenshot survey: one finder in its slot at a time, whose reports
// and result land only while it holds the slot, and the selection of the
// captures never opened. Main thread; the finder runs in the background lane.
class DiskScreenshotSurvey : public QObject {
public:
    explicit DiskScreenshotSurvey(DiskServiceCore& core);

    void survey(bool force);
    void cancel();
    void selectNeverOpened();
    // Cancels every finder started and not yet ended (the service going).
    void cancelAll();

    const std::shared_ptr<ScreenshotSurveyWorker>& active() const { return active_; }

private:
    static QCoro::Task<> run(QPointer<DiskScreenshotSurvey> self, std::shared_ptr<ScreenshotSurveyWorker> finder);

    DiskServiceCore& core_;
    std::shared_ptr<ScreenshotSurveyWorker> active_;
    // Finders started and not yet ended, so none walks on once the service is gone.
    std::vector<std::weak_ptr<ScreenshotSurveyWorker>> started_;
};

}  // namespace vantry
