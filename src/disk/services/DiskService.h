#pragma once

#include "base/services/OwnedWork.h"

#ifndef Q_MOC_RUN
#include "disk/services/DiskCategoryScan.h"
#include "disk/services/DiskDeleteRun.h"
#include "disk/services/DiskDeveloperSurveys.h"
#include "disk/services/DiskFileActions.h"
#include "disk/services/DiskLeftoverLook.h"
#include "disk/services/DiskRemovalNotices.h"
#include "disk/services/DiskReview.h"
#include "disk/services/DiskSavedScans.h"
#include "disk/services/DiskScreenshotSurvey.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskServiceParts.h"
#include "disk/services/DiskTrashUpkeep.h"
#include "disk/services/DiskVolumeScan.h"
#include "platform/Log.h"
#endif
#include "disk/services/DiskServicing.h"
#include "disk/services/DocumentSurveyDriver.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The one service behind the Disk pages, the older cleanup page, the
// developer and config lists, and the Trash. It starts the disk workers
// (scanner, remover, document and screenshot finders), holds each in its
// slot while it runs so it can be stopped, and publishes what they find
// into the disk scan state, the disk state and the overview state. A
// worker's result lands only while that same worker still holds its slot;
// a stopped, replaced or cleared worker's late result is dropped. Every
// task holds the service weakly and publishes nothing once it is gone.
// Main thread; blocking work runs in the background lane. It is a facade:
// each area is a part of its own (the volume scan, the categories, the saved
// scans, the screenshots, the review, the delete run, the developer surveys,
// the file actions, the Trash, the leftovers), handed what they share.
class DiskService : public QObject, public DiskServicing {
    Q_OBJECT
public:
    explicit DiskService(DiskServiceParts parts, QObject* parent = nullptr);
    ~DiskService() override;

    // MARK: the volume scan
    void refreshVolumes() override { volumeScan_.refreshVolumes(); }
    void selectVolume(const DiskVolume& volume) override { volumeScan_.selectVolume(volume); }
    void dismissVolumePicker() override { volumeScan_.dismissVolumePicker(); }
    void startScan() override { volumeScan_.startScan(); }
    void stopScan() override { volumeScan_.stopScan(); }
    void ejectVolume(const DiskVolume& volume) override { volumeScan_.ejectVolume(volume); }
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) override {
        review_.deselectPathsWithoutVerdict(category);
    }

    // MARK: categories
    void scanCategories() override { categories_.scanCategories(); }
    void remeasureCategories() override { categories_.remeasureCategories(); }
    bool categoryScanInFlight() const { return categories_.inFlight(); }

    // MARK: saved scans
    void loadScanBook() override { savedScans_.load(); }
    void saveScan(const Scan& scan) override { savedScans_.save(scan); }
    void adjustScan(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) override {
        savedScans_.adjust(scan, value, baseline);
    }

    // MARK: surveys
    void surveyDocuments(bool force) override { documents_.surveyDocuments(force); }
    void stopDocumentSurvey() override { documents_.stopDocumentSurvey(); }
    void surveyScreenshots(bool force) override { screenshots_.survey(force); }
    void cancelScreenshotSurvey() override { screenshots_.cancel(); }
    void selectNeverOpenedScreenshots() override { screenshots_.selectNeverOpened(); }

    // MARK: review
    void beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category) override {
        review_.beginReview(paths, category);
    }
    void reviewAllSafe() override { review_.reviewAllSafe(); }
    void reviewCategories(const std::vector<DiskCategoryID>& categories) override {
        review_.reviewCategories(categories);
    }
    void reviewSystemData(std::optional<SystemDataItem> item) override { review_.reviewSystemData(item); }
    void reviewNeedsYou() override { review_.reviewNeedsYou(); }
    void keepOutOfOffer(const std::set<std::string>& paths) override { review_.keepOutOfOffer(paths); }
    void restoreSelectionBeforeReview(const std::set<std::string>& leaveOut) override {
        review_.restoreSelectionBeforeReview(leaveOut);
    }
    void cancelReview() override { review_.cancelReview(); }
    void setCacheQuietDays(int days) override { review_.setCacheQuietDays(days); }

    // MARK: delete run
    void deleteReviewed(const std::vector<std::string>& shownPaths) override { deleteRun_.deleteReviewed(shownPaths); }
    void stopDeleting() override { deleteRun_.stopDeleting(); }
    // The evidence of each offered file of the review, by path (the first wins).
    using EvidenceIndex = DiskDeleteRun::EvidenceIndex;
    // The clean history record of an applied run.
    static CleanRecord historyRecord(const RemovalProgress& run, const EvidenceIndex& index, Date now) {
        return DiskDeleteRun::historyRecord(run, index, now);
    }

    // MARK: Quick Look
    void recordQuickLookVerdict(FileReviewWalk::Verdict verdict) override { review_.recordQuickLookVerdict(verdict); }
    void stepQuickLook(int offset) override { review_.stepQuickLook(offset); }
    void jumpQuickLook(const std::string& path) override { review_.jumpQuickLook(path); }
    void undoQuickLookVerdict() override { review_.undoQuickLookVerdict(); }
    void closeQuickLook() override { review_.closeQuickLook(); }
    void reviewFromQuickLook() override { review_.reviewFromQuickLook(); }
    // After each category scan: the "caches have grown back" notice.
    void cueCacheRegrowth() { categories_.cueCacheRegrowth(); }

    // MARK: developer, config and file actions
    void scanConfig() override { developer_.scanConfig(); }
    void scanEnvironment() override { developer_.scanEnvironment(); }
    void scanDeveloperTools() override { developer_.scanDeveloperTools(); }
    void refreshReclaimFixes() { developer_.refreshReclaimFixes(); }
    void clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) override {
        developer_.clearDotfileCache(entry, paths);
    }
    void revealInFinder(const std::vector<std::string>& paths) override { fileActions_.reveal(paths); }
    void copyToPasteboard(const std::string& text) override { fileActions_.copy(text); }
    void copySecretToPasteboard(const std::string& text) override { fileActions_.copySecret(text); }

    // MARK: the Trash
    void emptyTrash() override { trash_.emptyTrash(); }
    void binTick() override { trash_.binTick(); }
    // Reads and publishes the Trash figure whatever its folder's date.
    void readBin() { trash_.readBin(); }

    // MARK: leftovers
    void scanLeftovers() override { leftovers_.scanLeftovers(); }
    void cancelLeftoverScan() override { leftovers_.cancelLeftoverScan(); }
    void keepLeftover(const LeftoverItem& item) override { leftovers_.keepLeftover(item); }
    void lookInsideLeftover(const LeftoverItem& item) override { leftovers_.lookInsideLeftover(item); }
    void disposeLeftovers(const std::set<std::string>& ids) override { leftovers_.disposeLeftovers(ids); }
    bool leftoverScanRunning() const { return leftovers_.running(); }

    // The used and total space (GB) of the volume holding the home folder.
    static VolumeUsageGB readHomeVolumeSpace();
    // The folders whose entries are the user's discarded items: the
    // freedesktop Trash's files/ (what ~/.Trash stands for) and the user's
    // own Trash on every other local, writable disk.
    static std::vector<std::string> trashItemFolders(const Places& places) {
        return DiskTrashUpkeep::itemFolders(places);
    }
    // The same over the volumes already listed.
    static std::vector<std::string> trashItemFolders(const Places& places,
                                                     const std::vector<VolumeDescription>& volumes) {
        return DiskTrashUpkeep::itemFolders(places, volumes);
    }

    // The workers in their slots, for the removal screen and for tests.
    const std::shared_ptr<DiskScanWorker>& activeDiskScanner() const { return volumeScan_.activeScanner(); }
    const std::shared_ptr<DiskRemover>& activeDiskRemover() const { return deleteRun_.activeRemover(); }
    const std::shared_ptr<ScreenshotSurveyWorker>& activeScreenshotFinder() const { return screenshots_.active(); }
    DocumentSurveyDriver& documentSurvey() { return documents_; }
    bool binRereadInFlight() const { return trash_.rereadInFlight(); }
    // Waits for the scan book writes requested so far (tests).
    void waitForScanBookWrites() { savedScans_.waitForWrites(); }

private:
    DiskServiceParts parts_;
    Log log_{"disk"};
    DocumentSurveyDriver documents_;
    // What the parts below share; it refers to offMain_, made after them.
    DiskServiceCore core_;
    DiskSavedScans savedScans_;
    DiskRemovalNotices notices_;
    DiskVolumeScan volumeScan_;
    DiskCategoryScan categories_;
    DiskScreenshotSurvey screenshots_;
    DiskReview review_;
    DiskDeleteRun deleteRun_;
    DiskDeveloperSurveys developer_;
    DiskFileActions fileActions_;
    DiskTrashUpkeep trash_;
    DiskLeftoverLook leftovers_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
