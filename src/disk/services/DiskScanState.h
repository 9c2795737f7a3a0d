#pragma once

#include "disk/DiskBrowseView.h"
#include "disk/DiskVolume.h"
#include "disk/services/DocumentSurveyTarget.h"
#include "files/DocumentSurvey.h"
#include "model/DiskSelection.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the Disk scan views share. Main thread only; a write notifies only on
// a change, except the documents survey, whose every arrival is news.
class DiskScanState : public QObject, public DocumentSurveyTarget {
    Q_OBJECT
public:
    // The browse presentation starts as the one kept in the defaults.
    explicit DiskScanState(QObject* parent = nullptr);

    const DiskSelection& selection() const { return selection_; }
    // Equal sets change nothing and notify nobody.
    void setSelection(DiskSelection selection);

    DiskBrowseView browseView() const { return browseView_; }
    // Notifies on a change; keeps the choice in the defaults on every set.
    void setBrowseView(DiskBrowseView view);

    // The mounted volumes, as last listed.
    const std::vector<DiskVolume>& volumes() const { return volumes_; }
    void setVolumes(std::vector<DiskVolume> volumes);
    const std::optional<std::string>& selectedVolumeID() const { return selectedVolumeID_; }
    void setSelectedVolumeID(std::optional<std::string> id);
    // The volume of that id (none when no volume has it); without a chosen
    // id, the first startup volume.
    std::optional<DiskVolume> selectedVolume() const override;

    // The last finished documents survey, and its progress while one runs.
    const std::optional<DocumentSurvey>& documents() const override { return documents_; }
    void setDocuments(std::optional<DocumentSurvey> survey) override;
    const std::optional<DocumentSurveyProgress>& documentSurveyProgress() const override { return surveyProgress_; }
    void setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> progress) override;

signals:
    void selectionChanged();
    void browseViewChanged();
    void volumesChanged();
    void documentsChanged();
    void documentSurveyProgressChanged();

private:
    DiskSelection selection_;
    DiskBrowseView browseView_ = DiskBrowseView::list;
    std::vector<DiskVolume> volumes_;
    std::optional<std::string> selectedVolumeID_;
    std::optional<DocumentSurvey> documents_;
    std::optional<DocumentSurveyProgress> surveyProgress_;
};

}  // namespace vantry
