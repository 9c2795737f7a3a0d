// The review of what a scan offers, files kept out of the offer, the
// quiet-cache age, and the Quick Look walk-through.
#include "disk/DiskReviewPlan.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskService.h"

#include <QTimer>

namespace vantry {

namespace {

// The evidence under which the review offers a System Data line's files.
std::set<EvidenceKind> offeredEvidence(std::optional<SystemDataItem> item) {
    if (!item) return {EvidenceKind::quietCache, EvidenceKind::copyElsewhere};
    switch (*item) {
        case SystemDataItem::quietCaches: return {EvidenceKind::quietCache};
        case SystemDataItem::mailBodies: return {EvidenceKind::copyElsewhere};
        default: return {};
    }
}

}  // namespace

void DiskService::beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category) {
    auto& scan = diskScan_;
    std::vector<std::string> offered;
    for (const auto& path : paths) {
        if (!scan.keptPaths().contains(path)) offered.push_back(path);
    }
    if (offered.empty()) return;
    scan.setSelectionBeforeReview(scan.selection().paths);
    DiskSelection selection;
    selection.paths = withoutStructural({offered.begin(), offered.end()}, "/");
    scan.setSelection(std::move(selection));
    deselectPathsWithoutVerdict(category);
    if (!scan.reviewPlan()) restoreSelectionBeforeReview({});
}

void DiskService::reviewAllSafe() {
    auto& scan = diskScan_;
    std::vector<std::string> paths;
    for (const auto& file : unkeptFiles(*scan.safeFiles(), std::nullopt, scan.keptPaths())) {
        paths.push_back(file.candidate.path);
    }
    beginReview(paths, std::nullopt);
}

void DiskService::reviewCategories(const std::vector<DiskCategoryID>& categories) {
    auto& scan = diskScan_;
    std::vector<std::string> paths;
    for (auto category : categories) {
        for (const auto& file : unkeptFiles(*scan.safeFiles(), category, scan.keptPaths())) {
            paths.push_back(file.candidate.path);
        }
    }
    beginReview(paths, std::nullopt);
}

void DiskService::reviewSystemData(std::optional<SystemDataItem> item) {
    const auto evidence = offeredEvidence(item);
    std::vector<std::string> paths;
    for (const auto& file : *diskScan_.safeFiles()) {
        if (file.candidate.category == DiskCategoryID::systemData && evidence.contains(file.evidence)) {
            paths.push_back(file.candidate.path);
        }
    }
    beginReview(paths, DiskCategoryID::systemData);
}

void DiskService::reviewNeedsYou() {
    std::vector<std::string> paths;
    for (const auto& file : *diskScan_.needsYouFiles()) paths.push_back(file.candidate.path);
    beginReview(paths, std::nullopt);
}

void DiskService::restoreSelectionBeforeReview(const std::set<std::string>& leaveOut) {
    auto& scan = diskScan_;
    auto remembered = scan.selectionBeforeReview();
    if (!remembered) return;
    scan.setSelectionBeforeReview(std::nullopt);
    std::set<std::string> paths;
    for (const auto& path : *remembered) {
        if (!leaveOut.contains(path)) paths.insert(path);
    }
    DiskSelection selection;
    selection.paths = withoutStructural(paths, "/");
    scan.setSelection(std::move(selection));
}

void DiskService::cancelReview() {
    restoreSelectionBeforeReview({});
    auto& scan = diskScan_;
    scan.setReviewPlan(std::nullopt);
    if (scan.reviewCategory()) scan.setReviewCategory(std::nullopt);
}

void DiskService::keepOutOfOffer(const std::set<std::string>& paths) {
    if (paths.empty()) return;
    auto& scan = diskScan_;
    DiskSelection selection = scan.selection();
    for (const auto& path : paths) selection.paths.erase(path);
    scan.setSelection(std::move(selection));
    auto kept = scan.keptPaths();
    kept.insert(paths.begin(), paths.end());
    scan.setKeptPaths(std::move(kept));
    log_.info("{} files kept out of the offer", paths.size());
}

void DiskService::setCacheQuietDays(int days) {
    auto& scan = diskScan_;
    if (scan.cacheQuietDays() == days) return;
    scan.setCacheQuietDays(days);
    // A burst of changes settles into one scan, with the last value.
    QPointer self(this);
    QTimer::singleShot(parts_.timings.quietDaysSettle, this, [self, days] {
        if (!self || self->diskScan_.cacheQuietDays() != days) return;
        self->cancelActiveScanner();
        self->diskScan_.setPhase(DiskScanState::Phase::idle());
        self->startScan();
    });
}

void DiskService::deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) {
    auto& scan = diskScan_;
    auto built = DiskReviewPlan::build(scan.selection().paths, *scan.safeFiles(), *scan.needsYouFiles(),
                                       scan.candidatesAmong(scan.selection().paths), category);
    if (built.plan.empty()) return;
    if (!built.unmatched.empty()) {
        log_.error("{} selected paths had no verdict and were deselected", built.unmatched.size());
        DiskSelection selection = scan.selection();
        for (const auto& path : built.unmatched) selection.paths.erase(path);
        scan.setSelection(std::move(selection));
    }
    scan.setReviewPlan(std::move(built.plan));
    scan.setReviewCategory(category);
}

// MARK: - Quick Look

void DiskService::recordQuickLookVerdict(FileReviewWalk::Verdict verdict) {
    auto& scan = diskScan_;
    auto quickLook = scan.quickLook();
    if (!quickLook || !quickLook->walk.indexInRange()) return;
    const std::string path = quickLook->walk.paths[static_cast<std::size_t>(quickLook->walk.index)];
    DiskSelection selection = scan.selection();
    const bool wasSelected = selection.paths.contains(path);
    quickLook->walk.decide(verdict, wasSelected);
    selection.setSelected(path, verdict == FileReviewWalk::Verdict::added);
    scan.setSelection(std::move(selection));
    scan.setQuickLook(std::move(quickLook));
    log_.debug("quick look verdict recorded");
}

void DiskService::stepQuickLook(int offset) {
    auto& scan = diskScan_;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto& walk = quickLook->walk;
    if (!walk.paths.empty()) {
        const auto last = static_cast<std::ptrdiff_t>(walk.paths.size()) - 1;
        walk.index = std::clamp<std::ptrdiff_t>(walk.index + offset, 0, last);
    }
    scan.setQuickLook(std::move(quickLook));
}

void DiskService::jumpQuickLook(const std::string& path) {
    auto& scan = diskScan_;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto& walk = quickLook->walk;
    if (auto found = std::find(walk.paths.begin(), walk.paths.end(), path); found != walk.paths.end()) {
        walk.index = found - walk.paths.begin();
    }
    scan.setQuickLook(std::move(quickLook));
}

void DiskService::undoQuickLookVerdict() {
    auto& scan = diskScan_;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto undone = quickLook->walk.undo();
    if (!undone) return;
    DiskSelection selection = scan.selection();
    selection.setSelected(undone->first, undone->second);
    scan.setSelection(std::move(selection));
    scan.setQuickLook(std::move(quickLook));
}

void DiskService::closeQuickLook() {
    auto& scan = diskScan_;
    std::optional<DiskCategoryID> category = scan.quickLook() ? scan.quickLook()->category : std::nullopt;
    scan.setQuickLook(std::nullopt);
    deselectPathsWithoutVerdict(category);
}

void DiskService::reviewFromQuickLook() {
    auto& scan = diskScan_;
    const std::optional<DiskCategoryID> category = scan.quickLook() ? scan.quickLook()->category : std::nullopt;
    scan.setQuickLook(std::nullopt);
    const auto& chosen = scan.selection().paths;
    beginReview({chosen.begin(), chosen.end()}, category);
}

}  // namespace vantry
