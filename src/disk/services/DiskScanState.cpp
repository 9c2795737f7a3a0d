#include "disk/services/DiskScanState.h"

#include "model/AppDefaults.h"
#include "monitoring/services/StateFields.h"

#include <algorithm>

namespace vantry {

DiskScanState::DiskScanState(QObject* parent)
    : QObject(parent), browseView_(storedDiskBrowseView(AppDefaults::store())) {}

void DiskScanState::setSelection(DiskSelection selection) {
    if (assignIfChanged(selection_, std::move(selection))) emit selectionChanged();
}

void DiskScanState::setBrowseView(DiskBrowseView view) {
    bool changed = assignIfChanged(browseView_, view);
    if (changed) emit browseViewChanged();
    storeDiskBrowseView(AppDefaults::store(), browseView_);
}

void DiskScanState::setVolumes(std::vector<DiskVolume> volumes) {
    if (assignIfChanged(volumes_, std::move(volumes))) emit volumesChanged();
}

void DiskScanState::setSelectedVolumeID(std::optional<std::string> id) {
    if (assignIfChanged(selectedVolumeID_, std::move(id))) emit volumesChanged();
}

std::optional<DiskVolume> DiskScanState::selectedVolume() const {
    auto found = selectedVolumeID_
                     ? std::find_if(volumes_.begin(), volumes_.end(),
                                    [&](const DiskVolume& volume) { return volume.id == *selectedVolumeID_; })
                     : std::find_if(volumes_.begin(), volumes_.end(),
                                    [](const DiskVolume& volume) { return volume.role == VolumeRole::startup; });
    if (found == volumes_.end()) return std::nullopt;
    return *found;
}

void DiskScanState::setDocuments(std::optional<DocumentSurvey> survey) {
    documents_ = std::move(survey);
    emit documentsChanged();
}

void DiskScanState::setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> progress) {
    if (assignIfChanged(surveyProgress_, progress)) emit documentSurveyProgressChanged();
}

}  // namespace vantry
