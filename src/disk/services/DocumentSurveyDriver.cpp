#include "disk/services/DocumentSurveyDriver.h"

#include "base/services/BackgroundLane.h"
#include "platform/Places.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantry {

DocumentSurveyDriver::DocumentSurveyDriver(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

DocumentSurveyDriver::~DocumentSurveyDriver() {
    // Replaced surveys would otherwise walk on after the app has let go of them.
    for (const auto& weak : started_) {
        if (auto finder = weak.lock()) finder->cancel();
    }
}

void DocumentSurveyDriver::surveyDocuments(bool force) {
    DocumentSurveyTarget& target = *parts_.target;
    if (!force && (target.documents() || target.documentSurveyProgress())) return;
    auto volume = target.selectedVolume();
    if (!volume) return;
    std::string userDocuments = parts_.userDocuments ? parts_.userDocuments()
                                                         : DiskDocumentFinder::userDocuments(Places::current());
    std::string root = DiskDocumentFinder::surveyRoot(*volume, userDocuments);

    auto finder = std::make_shared<DiskDocumentFinder>(parts_.digestsAvailable);
    active_ = finder;
    std::erase_if(started_, [](const auto& weak) { return weak.expired(); });
    started_.push_back(finder);
    target.setDocumentSurveyProgress(DocumentSurveyProgress{DocumentSurveyProgress::Stage::listing, 0, 0});
    run(QPointer(this), std::move(finder), std::move(root));
}

void DocumentSurveyDriver::stopDocumentSurvey() {
    auto finder = std::move(active_);
    active_.reset();
    parts_.target->setDocumentSurveyProgress(std::nullopt);
    if (finder) finder->cancel();
}

void DocumentSurveyDriver::relay(const std::shared_ptr<DiskDocumentFinder>& finder, DocumentSurveyProgress progress) {
    if (active_ != finder) return;
    parts_.target->setDocumentSurveyProgress(progress);
}

QCoro::Task<> DocumentSurveyDriver::run(QPointer<DocumentSurveyDriver> self, std::shared_ptr<DiskDocumentFinder> finder,
                                        std::string root) {
    const FileTypes* types = self->parts_.types;
    // Reports cross to the main thread one by one; each lands only if the
    // driver is still there and this finder still the active one.
    std::weak_ptr<DiskDocumentFinder> weakFinder = finder;
    DiskDocumentFinder::Progress onProgress = [self, weakFinder](DocumentSurveyProgress::Stage stage, int done,
                                                                 int total) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, weakFinder, stage, done, total] {
                auto reporting = weakFinder.lock();
                if (!self || !reporting) return;
                self->relay(reporting, DocumentSurveyProgress{stage, done, total});
            },
            Qt::QueuedConnection);
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [finder, root = std::move(root), types, onProgress] {
        return finder->runSurvey(root, *types, onProgress);
    });
    DocumentSurvey survey = co_await pending;
    if (!self || self->active_ != finder) co_return;
    self->parts_.target->setDocuments(std::move(survey));
    self->parts_.target->setDocumentSurveyProgress(std::nullopt);
    self->active_.reset();
}

}  // namespace vantry
