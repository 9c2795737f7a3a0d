/*
 * Turns offered paths into a review: the paths become the selection, a plan is built from it, and
 * the selection that stood before is remembered so it can be put back. The review methods gather
 * paths from the scan's lists and pass them to beginReview, which drops kept files and has
 * deselectPathsWithoutVerdict build the plan. The state lives in core_.diskScan, so a change is
 * made on a copy and set back, which sends the signals. Quick Look verdicts go into that same
 * selection, and closing the walk builds the plan from it.
 */
#include "disk/services/DiskReview.h"

#include "disk/DiskReviewPlan.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskVolumeScan.h"

#include <QPointer>
#include <QTimer>

namespace vantry {

namespace {

// The evidence under which the review offers a System Data line's files.
std::set<EvidenceKind> offeredEvidence(std::optional<SystemDataItem> item) {
    // No item means the whole System Data line, so both kinds of evidence count.
    if (!item) return {EvidenceKind::quietCache, EvidenceKind::copyElsewhere};
    switch (*item) {
        case SystemDataItem::quietCaches: return {EvidenceKind::quietCache};
        case SystemDataItem::mailBodies: return {EvidenceKind::copyElsewhere};
        // An item without offered files gives an empty set: reviewSystemData then collects no path
        // and beginReview returns at once.
        default: return {};
    }
}

}  // namespace

// Both references are held, not owned: the core and the volume scan must outlive this object.
DiskReview::DiskReview(DiskServiceCore& core, DiskVolumeScan& volumeScan) : core_(core), volumeScan_(volumeScan) {}

void DiskReview::beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category) {
    auto& scan = core_.diskScan;
    std::vector<std::string> offered;
    for (const auto& path : paths) {
        if (!scan.keptPaths().contains(path)) offered.push_back(path);
    }
    // When all given paths are kept ones, nothing has been touched yet: selection, plan and
    // remembered selection stay as they were.
    if (offered.empty()) return;
    // Must come before setSelection below, which replaces the very paths remembered here.
    scan.setSelectionBeforeReview(scan.selection().paths);
    DiskSelection selection;
    selection.paths = withoutStructural({offered.begin(), offered.end()}, "/");
    scan.setSelection(std::move(selection));
    deselectPathsWithoutVerdict(category);
    // Without a plan there is nothing to review, so the earlier selection comes back and its
    // memory is cleared.
    if (!scan.reviewPlan()) restoreSelectionBeforeReview({});
}

void DiskReview::reviewAllSafe() {
    auto& scan = core_.diskScan;
    std::vector<std::string> paths;
    for (const auto& file : unkeptFiles(*scan.safeFiles(), std::nullopt, scan.keptPaths())) {
        paths.push_back(file.candidate.path);
    }
    beginReview(paths, std::nullopt);
}

// A category given twice adds its paths twice, which does no harm: the selection is a set. The
// review itself carries no category, even when one alone is given.
void DiskReview::reviewCategories(const std::vector<DiskCategoryID>& categories) {
    auto& scan = core_.diskScan;
    std::vector<std::string> paths;
    for (auto category : categories) {
        for (const auto& file : unkeptFiles(*scan.safeFiles(), category, scan.keptPaths())) {
            paths.push_back(file.candidate.path);
        }
    }
    beginReview(paths, std::nullopt);
}

// Kept files are not filtered here; beginReview drops them. For mailBodies, a systemData file with
// copyElsewhere evidence is taken and one with quietCache evidence is passed over.
void DiskReview::reviewSystemData(std::optional<SystemDataItem> item) {
    const auto evidence = offeredEvidence(item);
    std::vector<std::string> paths;
    for (const auto& file : *core_.diskScan.safeFiles()) {
        if (file.candidate.category == DiskCategoryID::systemData && evidence.contains(file.evidence)) {
            paths.push_back(file.candidate.path);
        }
    }
    beginReview(paths, DiskCategoryID::systemData);
}

void DiskReview::reviewNeedsYou() {
    std::vector<std::string> paths;
    for (const auto& file : *core_.diskScan.needsYouFiles()) paths.push_back(file.candidate.path);
    beginReview(paths, std::nullopt);
}

// Puts back what beginReview remembered, minus leaveOut: with {a, b, c} remembered and {b} left
// out, {a, c} is selected. Does nothing when no selection is remembered.
void DiskReview::restoreSelectionBeforeReview(const std::set<std::string>& leaveOut) {
    auto& scan = core_.diskScan;
    auto remembered = scan.selectionBeforeReview();
    if (!remembered) return;
    // The local copy outlives this reset. Clearing the memory makes a second call a no-op, so a
    // selection the user makes later is not overwritten.
    scan.setSelectionBeforeReview(std::nullopt);
    std::set<std::string> paths;
    for (const auto& path : *remembered) {
        if (!leaveOut.contains(path)) paths.insert(path);
    }
    DiskSelection selection;
    selection.paths = withoutStructural(paths, "/");
    scan.setSelection(std::move(selection));
}

void DiskReview::cancelReview() {
    restoreSelectionBeforeReview({});
    auto& scan = core_.diskScan;
    scan.setReviewPlan(std::nullopt);
    if (scan.reviewCategory()) scan.setReviewCategory(std::nullopt);
}

// Takes the paths out of the selection as well as adding them to the kept ones, since beginReview
// checks kept paths only when a review starts.
void DiskReview::keepOutOfOffer(const std::set<std::string>& paths) {
    if (paths.empty()) return;
    auto& scan = core_.diskScan;
    DiskSelection selection = scan.selection();
    for (const auto& path : paths) selection.paths.erase(path);
    scan.setSelection(std::move(selection));
    auto kept = scan.keptPaths();
    kept.insert(paths.begin(), paths.end());
    scan.setKeptPaths(std::move(kept));
    core_.log.info("{} files kept out of the offer", paths.size());
}

void DiskReview::setCacheQuietDays(int days) {
    auto& scan = core_.diskScan;
    if (scan.cacheQuietDays() == days) return;
    scan.setCacheQuietDays(days);
    // A burst of changes settles into one scan, with the last value.
    QPointer self(this);
    // Each change starts its own timer, and one whose value is no longer current does nothing:
    // with 30 and then 60 set in quick succession, the first timer finds 60 and returns, the
    // second scans.
    QTimer::singleShot(core_.parts.timings.quietDaysSettle, this, [self, days] {
        if (!self || self->core_.diskScan.cacheQuietDays() != days) return;
        // A scan still running was started under an earlier age, so it is cancelled and the phase
        // reset before the new one starts.
        self->volumeScan_.cancelActiveScanner();
        self->core_.diskScan.setPhase(DiskScanState::Phase::idle());
        self->volumeScan_.startScan();
    });
}

// Builds the plan from the current selection and the scan's two verdict lists, then drops the
// selected paths that matched neither. Works on whatever is selected, so callers set the selection
// first.
void DiskReview::deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) {
    auto& scan = core_.diskScan;
    auto built = DiskReviewPlan::build(scan.selection().paths, *scan.safeFiles(), *scan.needsYouFiles(),
                                       scan.candidatesAmong(scan.selection().paths), category);
    // An empty plan leaves selection, plan and category untouched; beginReview relies on this to
    // decide whether to restore.
    if (built.plan.empty()) return;
    // With five paths selected and two unmatched, three stay selected, so the selection holds no
    // path that the plan could not place.
    if (!built.unmatched.empty()) {
        core_.log.error("{} selected paths had no verdict and were deselected", built.unmatched.size());
        DiskSelection selection = scan.selection();
        for (const auto& path : built.unmatched) selection.paths.erase(path);
        scan.setSelection(std::move(selection));
    }
    scan.setReviewPlan(std::move(built.plan));
    scan.setReviewCategory(category);
}

// MARK: - Quick Look

void DiskReview::recordQuickLookVerdict(FileReviewWalk::Verdict verdict) {
    auto& scan = core_.diskScan;
    auto quickLook = scan.quickLook();
    // An index outside the walk has no file to judge, and the check also guards the element access
    // below.
    if (!quickLook || !quickLook->walk.indexInRange()) return;
    const std::string path = quickLook->walk.paths[static_cast<std::size_t>(quickLook->walk.index)];
    DiskSelection selection = scan.selection();
    // Read before the selection changes: the walk is given the earlier state along with the
    // verdict, so that an undo can return to it.
    const bool wasSelected = selection.paths.contains(path);
    quickLook->walk.decide(verdict, wasSelected);
    selection.setSelected(path, verdict == FileReviewWalk::Verdict::added);
    scan.setSelection(std::move(selection));
    scan.setQuickLook(std::move(quickLook));
    core_.log.debug("quick look verdict recorded");
}

// Moves by offset and stops at both ends: in a walk of five files, a step of 1 from index 4 stays
// at 4, and a step of -1 from 0 stays at 0.
void DiskReview::stepQuickLook(int offset) {
    auto& scan = core_.diskScan;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto& walk = quickLook->walk;
    // An empty walk would give std::clamp an upper bound of -1 below its lower bound of 0, which
    // is undefined.
    if (!walk.paths.empty()) {
        const auto last = static_cast<std::ptrdiff_t>(walk.paths.size()) - 1;
        walk.index = std::clamp<std::ptrdiff_t>(walk.index + offset, 0, last);
    }
    scan.setQuickLook(std::move(quickLook));
}

// A path that is not in the walk leaves the index where it is.
void DiskReview::jumpQuickLook(const std::string& path) {
    auto& scan = core_.diskScan;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto& walk = quickLook->walk;
    if (auto found = std::find(walk.paths.begin(), walk.paths.end(), path); found != walk.paths.end()) {
        walk.index = found - walk.paths.begin();
    }
    scan.setQuickLook(std::move(quickLook));
}

// The walk returns the path and whether it was selected before the verdict; both the selection and
// the walk are set back, so they stay in step.
void DiskReview::undoQuickLookVerdict() {
    auto& scan = core_.diskScan;
    auto quickLook = scan.quickLook();
    if (!quickLook) return;
    auto undone = quickLook->walk.undo();
    if (!undone) return;
    DiskSelection selection = scan.selection();
    selection.setSelected(undone->first, undone->second);
    scan.setSelection(std::move(selection));
    scan.setQuickLook(std::move(quickLook));
}

// The category is read before the walk is cleared, because it is stored in the walk. The verdicts
// are already in the selection, which the plan is now built from.
void DiskReview::closeQuickLook() {
    auto& scan = core_.diskScan;
    std::optional<DiskCategoryID> category = scan.quickLook() ? scan.quickLook()->category : std::nullopt;
    scan.setQuickLook(std::nullopt);
    deselectPathsWithoutVerdict(category);
}

void DiskReview::reviewFromQuickLook() {
    auto& scan = core_.diskScan;
    const std::optional<DiskCategoryID> category = scan.quickLook() ? scan.quickLook()->category : std::nullopt;
    scan.setQuickLook(std::nullopt);
    const auto& chosen = scan.selection().paths;
    // The braces copy the chosen paths into a new vector, so beginReview can replace the selection
    // while it still works from them.
    beginReview({chosen.begin(), chosen.end()}, category);
}

}  // namespace vantry
