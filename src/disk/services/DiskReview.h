#pragma once

#include "disk/SystemDataItem.h"
#include "files/FileReviewWalk.h"
#include "model/DiskCategoryID.h"

#include <QObject>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class DiskServiceCore;
class DiskVolumeScan;

// The review of what a scan offers: its plan built from the selection, the
// files kept out of the offer, the selection it puts back, the quiet-cache
// age (a change of which scans again), and the Quick Look walk-through.
// Main thread.
class DiskReview : public QObject {
public:
    DiskReview(DiskServiceCore& core, DiskVolumeScan& volumeScan);

    void beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category);
    void reviewAllSafe();
    void reviewCategories(const std::vector<DiskCategoryID>& categories);
    void reviewSystemData(std::optional<SystemDataItem> item);
    void reviewNeedsYou();
    void keepOutOfOffer(const std::set<std::string>& paths);
    void restoreSelectionBeforeReview(const std::set<std::string>& leaveOut);
    void cancelReview();
    void setCacheQuietDays(int days);
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category);

    void recordQuickLookVerdict(FileReviewWalk::Verdict verdict);
    void stepQuickLook(int offset);
    void jumpQuickLook(const std::string& path);
    void undoQuickLookVerdict();
    void closeQuickLook();
    void reviewFromQuickLook();

private:
    DiskServiceCore& core_;
    DiskVolumeScan& volumeScan_;
};

}  // namespace vantry
