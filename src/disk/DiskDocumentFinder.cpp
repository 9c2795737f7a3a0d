#include "disk/DiskDocumentFinder.h"

#include "base/PathText.h"
#include "files/DocumentDuplicateSet.h"
#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "files/FileKindLookup.h"
#include "platform/Log.h"
#include "platform/Places.h"

namespace vantry {

namespace {

constexpr int kListingReportStride = 256;

}  // namespace

DiskDocumentFinder::DiskDocumentFinder(std::function<bool()> digestsAvailable)
    : digestsAvailable_(std::move(digestsAvailable)) {}

bool DiskDocumentFinder::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelFlag_;
}

void DiskDocumentFinder::cancel() {
    std::lock_guard lock(mutex_);
    cancelFlag_ = true;
}

DocumentSurvey DiskDocumentFinder::runSurvey(const std::string& root, const FileTypes& types,
                                             const Progress& onProgress) {
    // The flag is not cleared here: a stop that came before the work began holds.
    auto stopped = [this] { return isCancelled(); };
    auto report = [&](DocumentSurveyProgress::Stage stage, int done, int total) {
        if (onProgress) onProgress(stage, done, total);
    };

    InventoryResult listing = FileInventory::files(
        root, DiskCategoryID::documents, kListingReportStride, stopped,
        [&](const std::string&, std::int64_t, int count) { report(DocumentSurveyProgress::Stage::listing, count, 0); });
    if (isCancelled()) return {};

    DocumentSurvey survey;
    survey.files.reserve(listing.items.size());
    for (auto item : listing.items) survey.files.push_back(std::move(item.candidate));
    listing.items = {};
    for (auto& [path, kind] : fileKindsByPath(survey.files, types)) survey.kinds.emplace(path, std::move(kind));

    const int total = static_cast<int>(survey.files.size());
    report(DocumentSurveyProgress::Stage::comparing, 0, total);
    FileDigest::Compared compared = FileDigest::compare(
        survey.files, [&](int done, int count) { report(DocumentSurveyProgress::Stage::comparing, done, count); },
        stopped, digestsAvailable_);
    if (isCancelled()) return {};
    survey.digests.insert(compared.identical.begin(), compared.identical.end());
    survey.uncompared = std::move(compared.uncompared);
    survey.comparison = std::move(compared.comparison);

    survey.duplicates = DocumentDuplicateSet::find(survey.files, survey.digests);
    survey.unreadableLocations = listing.unreadableLocations;
    Log("disk").info("documents survey: {} files, {} duplicate sets", survey.files.size(), survey.duplicates.size());
    return survey;
}

std::string DiskDocumentFinder::surveyRoot(const DiskVolume& volume, const std::string& userDocuments) {
    if (volume.role == VolumeRole::startup) return userDocuments;
    return joinPath(volume.mountPath, "Documents");
}

std::string DiskDocumentFinder::userDocuments(const Places& places) {
    auto counterparts = places.counterparts(Place::documents);
    return counterparts.empty() ? places.literal(Place::documents) : counterparts.front();
}

}  // namespace vantry
