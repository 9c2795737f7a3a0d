#pragma once

#ifndef Q_MOC_RUN
#include "disk/DiskVolume.h"
#include "disk/Scan.h"
#include "disk/ScanValue.h"
#include "disk/SystemDataItem.h"
#include "files/FileReviewWalk.h"
#include "leftovers/services/LeftoversServicing.h"
#include "model/DiskCategoryID.h"
#include "model/DotfileEntry.h"
#include "model/UUID.h"
#include "model/services/TrashServicing.h"
#endif

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the Disk pages, the older cleanup page, the developer and config
// pages, the overview's Trash card and the Apps page ask of the disk
// service, beside what the Leftovers page and the pages that fill the Trash
// ask of it. Every operation returns at once; results arrive in the disk
// scan state, the disk state and the overview state. Main thread only.
class DiskServicing : public LeftoversServicing, public TrashServicing {
public:
    virtual ~DiskServicing() = default;

    // The volume scan.
    virtual void refreshVolumes() = 0;
    virtual void selectVolume(const DiskVolume& volume) = 0;
    virtual void dismissVolumePicker() = 0;
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    virtual void ejectVolume(const DiskVolume& volume) = 0;
    virtual void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) = 0;

    // The cleanup list's categories.
    virtual void scanCategories() = 0;
    virtual void remeasureCategories() = 0;

    // Saved scans.
    virtual void loadScanBook() = 0;
    virtual void saveScan(const Scan& scan) = 0;
    virtual void adjustScan(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) = 0;

    // Surveys of documents and screenshots.
    virtual void surveyDocuments(bool force) = 0;
    virtual void stopDocumentSurvey() = 0;
    virtual void surveyScreenshots(bool force) = 0;
    virtual void cancelScreenshotSurvey() = 0;
    virtual void selectNeverOpenedScreenshots() = 0;

    // Review and deletion.
    virtual void beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category) = 0;
    virtual void reviewAllSafe() = 0;
    virtual void reviewCategories(const std::vector<DiskCategoryID>& categories) = 0;
    virtual void reviewSystemData(std::optional<SystemDataItem> item) = 0;
    virtual void reviewNeedsYou() = 0;
    virtual void keepOutOfOffer(const std::set<std::string>& paths) = 0;
    virtual void restoreSelectionBeforeReview(const std::set<std::string>& leaveOut) = 0;
    virtual void cancelReview() = 0;
    virtual void setCacheQuietDays(int days) = 0;
    // Deletes what the open review would delete, only when that is exactly
    // `shownPaths` (sorted), the files the user saw go; a review changed
    // under the confirmation is refused and stays open.
    virtual void deleteReviewed(const std::vector<std::string>& shownPaths) = 0;
    // The removal screen's stop: the running delete run ends before its next item.
    virtual void stopDeleting() = 0;

    // The Quick Look walk-through.
    virtual void recordQuickLookVerdict(FileReviewWalk::Verdict verdict) = 0;
    virtual void stepQuickLook(int offset) = 0;
    virtual void jumpQuickLook(const std::string& path) = 0;
    virtual void undoQuickLookVerdict() = 0;
    virtual void closeQuickLook() = 0;
    // Ends the walk and opens the review of the selection for its category.
    virtual void reviewFromQuickLook() = 0;

    // Developer, config and file actions.
    virtual void scanConfig() = 0;
    virtual void scanEnvironment() = 0;
    virtual void scanDeveloperTools() = 0;
    virtual void clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) = 0;
    virtual void revealInFinder(const std::vector<std::string>& paths) = 0;
    virtual void copyToPasteboard(const std::string& text) = 0;
    // The same for a secret value: the clipboard entry is marked secret so
    // clipboard managers keep no history of it.
    virtual void copySecretToPasteboard(const std::string& text) = 0;

    // The Trash's polling tick (emptying it is TrashServicing's).
    virtual void binTick() = 0;
};

}  // namespace vantry
