#pragma once

#include "base/services/OwnedWork.h"
#include "disk/DiskDocumentFinder.h"
#include "disk/services/DocumentSurveyTarget.h"
#include "platform/FileTypes.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

// Starts, stops and publishes the survey of the user's documents on the
// chosen volume (the disk service's part of it). Main thread only. The work
// runs on the user-initiated lane; each report and the result land only while
// their finder is still the active one, so a stopped or replaced survey
// changes nothing.
class DocumentSurveyDriver : public QObject {
    Q_OBJECT
public:
    struct Parts {
        DocumentSurveyTarget* target = nullptr;  // outlives the driver
        // The user's documents folder, the root on the startup volume; none
        // asks the system.
        std::function<std::string()> userDocuments;
        const FileTypes* types = &FileTypes::absent();
        // Whether files can be digested; empty: whether the digest module loads.
        std::function<bool()> digestsAvailable;
    };

    explicit DocumentSurveyDriver(Parts parts, QObject* parent = nullptr);
    // Stops every survey this driver started; their results are dropped anyway.
    ~DocumentSurveyDriver() override;

    // Unless forced, does nothing while a result is held or a survey runs.
    // Does nothing without a chosen volume.
    void surveyDocuments(bool force);
    // Abandons the survey in flight; the held result stays.
    void stopDocumentSurvey();

    const std::shared_ptr<DiskDocumentFinder>& activeDocumentFinder() const { return active_; }

private:
    static QCoro::Task<> run(QPointer<DocumentSurveyDriver> self, std::shared_ptr<DiskDocumentFinder> finder,
                             std::string root);
    void relay(const std::shared_ptr<DiskDocumentFinder>& finder, DocumentSurveyProgress progress);

    Parts parts_;
    std::shared_ptr<DiskDocumentFinder> active_;
    std::vector<std::weak_ptr<DiskDocumentFinder>> started_;
    // Last: the survey reads the file types the driver was handed. The end
    // cancels the surveys first, so the wait is short.
    OwnedWork offMain_;
};

}  // namespace vantry
