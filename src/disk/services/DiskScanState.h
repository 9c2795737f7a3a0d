#pragma once

#include "base/Dates.h"
#include "clean/CleanHistory.h"
#include "disk/DiskBrowseView.h"
#include "disk/DiskLedger.h"
#include "disk/DiskReviewPlan.h"
#include "disk/DiskScanSnapshot.h"
#include "disk/DiskSelection.h"
#include "model/DiskVolume.h"
#include "disk/RemovalProgress.h"
#include "disk/ScanBook.h"
#include "disk/ScanProgress.h"
#include "disk/ScreenCaptureSurvey.h"
#include "disk/SharedList.h"
#include "disk/SystemDataBreakdown.h"
#include "disk/services/DocumentSurveyTarget.h"
#include "files/DiskQuickLook.h"
#include "files/DocumentSurvey.h"
#include "files/FileCandidate.h"
#include "model/DiskCategoryID.h"

#include "base/services/FactReading.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantry {

// What the Disk views share: the volumes, where the scan stands, what the
// last scan found, the surveys, the user's selection and review, the
// removals and a few settings. Main thread only.
//
// A write notifies only on a change, except the documents survey, the
// screenshot survey and the review plan, whose every arrival is news. The
// large lists of a scan are shared immutable lists: a new list notifies
// (lists are compared by identity, never element by element on the main
// thread), and applying a scan hands the snapshot's lists over without
// copying them.
class DiskScanState : public QObject, public DocumentSurveyTarget {
    Q_OBJECT
public:
    // Where the disk scan stands. `failed` carries the sentence to show.
    struct Phase {
        enum class Kind { idle, scanning, ready, stopped, failed };
        Kind kind = Kind::idle;
        std::string failure;

        static Phase idle() { return {}; }
        static Phase scanning() { return {Kind::scanning, {}}; }
        static Phase ready() { return {Kind::ready, {}}; }
        static Phase stopped() { return {Kind::stopped, {}}; }
        static Phase failed(std::string sentence) { return {Kind::failed, std::move(sentence)}; }

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // The browse presentation starts as the one kept in the defaults.
    explicit DiskScanState(QObject* parent = nullptr);

    // -- where the scan stands (phaseChanged, progressChanged)
    const Phase& phase() const { return phase_; }
    void setPhase(Phase phase);
    bool showingPicker() const { return showingPicker_; }
    void setShowingPicker(bool showing);
    const ScanProgress& progress() const { return progress_; }
    void setProgress(ScanProgress progress);

    // -- volumes (volumesChanged)
    const std::vector<DiskVolume>& volumes() const { return volumes_; }
    void setVolumes(std::vector<DiskVolume> volumes);
    const std::optional<std::string>& selectedVolumeID() const { return selectedVolumeID_; }
    // What a running eject waits for, by volume id (ejectWaitsChanged).
    const std::map<std::string, std::string>& ejectWaits() const { return ejectWaits_; }
    void setEjectWait(const std::string& volumeID, const std::optional<std::string>& waiting);
    void setSelectedVolumeID(std::optional<std::string> id);
    // The volume of that id (none when no volume has it); without a chosen
    // id, the first startup volume.
    std::optional<DiskVolume> selectedVolume() const override;
    std::vector<DiskVolume> scannableVolumes() const;

    // -- what the last scan found (resultsChanged)
    const std::optional<DiskLedger>& ledger() const { return ledger_; }
    void setLedger(std::optional<DiskLedger> ledger);
    const SharedList<EvidencedFile>& safeFiles() const { return safeFiles_; }
    void setSafeFiles(SharedList<EvidencedFile> files);
    const SharedList<ReviewFile>& needsYouFiles() const { return needsYouFiles_; }
    void setNeedsYouFiles(SharedList<ReviewFile> files);
    const SharedCandidates& everything() const { return everything_; }
    void setEverything(SharedCandidates files);
    // Files measured while the user browsed folders, by path.
    const std::map<std::string, FileCandidate>& openedFolderFiles() const { return openedFolderFiles_; }
    void setOpenedFolderFiles(std::map<std::string, FileCandidate> files);
    const std::set<DiskCategoryID>& lockedCategories() const { return lockedCategories_; }
    void setLockedCategories(std::set<DiskCategoryID> categories);
    const SystemDataBreakdown& systemData() const { return systemData_; }
    void setSystemData(SystemDataBreakdown breakdown);
    const std::optional<Date>& lastScanned() const { return lastScanned_; }
    void setLastScanned(std::optional<Date> date);
    // The snapshot's ledger, lists, locked categories and System Data in one
    // change, its lists shared as they are.
    void applySnapshot(const DiskScanSnapshot& snapshot);

    // The path of every known file: the scan's, the browsed folders', the
    // documents survey's and the screenshot survey's.
    std::unordered_set<std::string> candidatePaths() const;
    // Those known files whose paths are among `paths`, in the same order,
    // duplicates kept.
    std::vector<FileCandidate> candidatesAmong(const std::set<std::string>& paths) const;

    // -- documents survey (documentsChanged, documentSurveyProgressChanged)
    const std::optional<DocumentSurvey>& documents() const override { return documents_; }
    void setDocuments(std::optional<DocumentSurvey> survey) override;
    const std::optional<DocumentSurveyProgress>& documentSurveyProgress() const override { return surveyProgress_; }
    void setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> progress) override;

    // -- screenshot survey (screenshotsChanged)
    const std::optional<ScreenCaptureSurvey>& screenshots() const { return screenshots_; }
    void setScreenshots(std::optional<ScreenCaptureSurvey> survey);
    bool screenshotSurveyRunning() const { return screenshotSurveyRunning_; }
    void setScreenshotSurveyRunning(bool running);
    int screenshotsFound() const { return screenshotsFound_; }
    void setScreenshotsFound(int found);
    bool screenshotsNeverOpenedOnly() const { return screenshotsNeverOpenedOnly_; }
    void setScreenshotsNeverOpenedOnly(bool only);

    // -- selection and what the user kept (selectionChanged)
    const DiskSelection& selection() const { return selection_; }
    void setSelection(DiskSelection selection);
    const std::set<std::string>& keptPaths() const { return keptPaths_; }
    void setKeptPaths(std::set<std::string> paths);
    const std::optional<std::set<std::string>>& selectionBeforeReview() const { return selectionBeforeReview_; }
    void setSelectionBeforeReview(std::optional<std::set<std::string>> paths);

    // -- review (reviewChanged)
    const std::optional<DiskQuickLook>& quickLook() const { return quickLook_; }
    void setQuickLook(std::optional<DiskQuickLook> quickLook);
    const std::optional<DiskReviewPlan>& reviewPlan() const { return reviewPlan_; }
    void setReviewPlan(std::optional<DiskReviewPlan> plan);
    const std::optional<DiskCategoryID>& reviewCategory() const { return reviewCategory_; }
    void setReviewCategory(std::optional<DiskCategoryID> category);
    int reviewKeptCount() const { return reviewKeptCount_; }
    void setReviewKeptCount(int count);

    // -- removals (removalChanged)
    const std::optional<RemovalProgress>& removal() const { return removal_; }
    void setRemoval(std::optional<RemovalProgress> removal);
    const std::optional<RemovalProgress>& lastRemoval() const { return lastRemoval_; }
    void setLastRemoval(std::optional<RemovalProgress> removal);

    // -- history, saved scans and settings
    const CleanHistory& history() const { return history_; }
    void setHistory(CleanHistory history);
    // What the deletes freed since the first, read from the history as each
    // delete adds to it: the freed view, the home and the receipts read this
    // one total, so the total after a delete holds that delete.
    const FactReading<DeletedSince>& deleted() const { return deleted_; }
    const ScanBook& scans() const { return scans_; }
    void setScans(ScanBook book);
    DiskBrowseView browseView() const { return browseView_; }
    // Notifies on a change; keeps the choice in the defaults on every set.
    void setBrowseView(DiskBrowseView view);
    // The quiet-cache age in days; 90 at every launch.
    int cacheQuietDays() const { return cacheQuietDays_; }
    void setCacheQuietDays(int days);

    // Removes every trace of the paths from the scan results and surveys
    // (after a removal). Selection, kept paths, ledger and review stay.
    // Every list is told, changed or not; an empty set does nothing.
    void forget(const std::set<std::string>& paths);

signals:
    void phaseChanged();
    void progressChanged();
    void volumesChanged();
    void ejectWaitsChanged();
    void resultsChanged();
    void documentsChanged();
    void documentSurveyProgressChanged();
    void screenshotsChanged();
    void selectionChanged();
    void reviewChanged();
    void removalChanged();
    void historyChanged();
    void scansChanged();
    void browseViewChanged();
    void settingsChanged();

private:
    Phase phase_;
    bool showingPicker_ = false;
    std::vector<DiskVolume> volumes_;
    std::optional<std::string> selectedVolumeID_;
    std::map<std::string, std::string> ejectWaits_;
    std::optional<DiskLedger> ledger_;
    SharedList<EvidencedFile> safeFiles_ = emptyList<EvidencedFile>();
    SharedList<ReviewFile> needsYouFiles_ = emptyList<ReviewFile>();
    SharedCandidates everything_ = noCandidates();
    std::map<std::string, FileCandidate> openedFolderFiles_;
    ScanProgress progress_;
    std::optional<DocumentSurvey> documents_;
    std::optional<DocumentSurveyProgress> surveyProgress_;
    DiskBrowseView browseView_ = DiskBrowseView::list;
    std::optional<ScreenCaptureSurvey> screenshots_;
    bool screenshotSurveyRunning_ = false;
    int screenshotsFound_ = 0;
    bool screenshotsNeverOpenedOnly_ = true;
    std::set<std::string> keptPaths_;
    ScanBook scans_;
    DiskSelection selection_;
    std::optional<std::set<std::string>> selectionBeforeReview_;
    std::optional<DiskQuickLook> quickLook_;
    std::optional<DiskReviewPlan> reviewPlan_;
    std::optional<DiskCategoryID> reviewCategory_;
    std::optional<RemovalProgress> removal_;
    std::optional<RemovalProgress> lastRemoval_;
    int reviewKeptCount_ = 0;
    std::optional<Date> lastScanned_;
    CleanHistory history_;
    FactReading<DeletedSince> deleted_{ReadingUnit::bytes};
    int cacheQuietDays_ = 90;
    std::set<DiskCategoryID> lockedCategories_;
    SystemDataBreakdown systemData_;
};

}  // namespace vantry
