#pragma once

#include "apps/UninstallReview.h"
#include "apps/UninstallRun.h"
#include "apps/UninstallSelection.h"
#include "model/InstalledApp.h"
#include "ui/CapacitySegment.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The values the uninstall modal derives from the apps state on every
// change: how far the file searches are, which phase shows and whether the
// hold may commit. `reviewAppCount` counts the apps under review (installed
// and departed), `scannedCount` those whose footprint is known.
struct UninstallModalFigures {
    int reviewAppCount = 0;
    int scannedCount = 0;
    bool finished = false;
    bool showsRun = false;
    bool allDeparted = false;
    bool canCommit = false;

    bool looking() const { return scannedCount < reviewAppCount; }

    static UninstallModalFigures of(const UninstallReviewPlan& plan, int reviewAppCount, int scannedCount,
                                    const UninstallSelection& selection, const UninstallRun& run);
};

// The ids of the apps a package system takes away (dpkg, flatpak, snap):
// like a cask, such an app never goes to the Trash.
std::set<std::string> packagedAppIDs(const std::vector<InstalledApp>& apps);

// The commit of the selection, packaged apps counted as removed by their
// package manager; and the apps removed for good whatever the choice.
UninstallCommit uninstallCommit(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                const std::set<std::string>& packaged);
// The same, with the selection's tally of the plan already taken.
UninstallCommit uninstallCommit(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                const std::set<std::string>& packaged, const UninstallSelection::Tally& tally);
std::vector<UninstallApp> permanentlyRemovedApps(const UninstallReviewPlan& plan, const std::set<std::string>& packaged);

// A run counts as finished when it has apps and every one is done or failed.
bool runFinished(const UninstallRun& run);

// The three phases the volume bar is drawn in.
enum class UninstallBarPhase { review, removing, finished };

// The startup volume's bar: what stays used, what the selection (or the
// run) reclaims, what is free; reclaim never exceeds what is in use.
std::vector<CapacitySegment> uninstallDriveSegments(UninstallBarPhase phase, const std::string& reclaimLabel,
                                                    const std::string& freeLabel, std::int64_t total,
                                                    std::int64_t free, std::int64_t amount);
// The bar's text for assistive technology.
std::string reviewDriveText(UninstallBarPhase phase, std::int64_t total, std::int64_t free, std::int64_t amount);

// A note line under the action bar's summary.
struct UninstallNote {
    std::string id;
    std::string symbol;
    std::string text;
    std::optional<std::string> trailing;
    friend bool operator==(const UninstallNote&, const UninstallNote&) = default;
};

// The sentences of the uninstall review and run, from the plan, the
// selection and the run alone.
namespace UninstallWording {

inline constexpr const char* kDriveLabel = "This computer's disk";

// The modal's header.
std::string modalTitle(const UninstallReviewPlan& plan, const UninstallModalFigures& figures, const UninstallRun& run);
std::string modalSubtitle(const UninstallReviewPlan& plan, const UninstallModalFigures& figures,
                          const UninstallRun& run);

// The action bar's first line, the line under it while the run shows, and
// the notes of the review (apps a package manager removes for good).
std::string barSummary(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                       const UninstallModalFigures& figures, const UninstallRun& run);
std::string barSummary(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                       const UninstallModalFigures& figures, const UninstallRun& run,
                       const UninstallSelection::Tally& tally);
std::string runCaption(const UninstallReviewPlan& plan, const UninstallModalFigures& figures, const UninstallRun& run,
                       const std::set<std::string>& packaged);
std::vector<UninstallNote> reviewNotes(const UninstallReviewPlan& plan, const std::set<std::string>& packaged);
// The commit's icon: the Trash only while something goes there.
std::string commitSymbol(const UninstallCommit& commit, DisposalPreference disposal);
// After a run: a review item that was not chosen stayed on disk.
bool filesStayed(const UninstallReviewPlan& plan, const UninstallSelection& selection);

// What a finished run freed or moved, and what is still installed: each
// cause of a failure said as itself ("B stayed: the administrator prompt
// was dismissed."). Where nothing was read of where the removed files
// went, that it could not be read.
std::string resultSubtitle(const UninstallRun& run);
std::string resultCaption(const UninstallRun& run);
// The outcome of a run that counted bytes but read nothing of where they went.
Outcome unreadDepartures();
// One cause's line of the run's total: "1 app stayed: the administrator
// prompt was dismissed", "2 apps couldn't be removed".
std::string failureTally(const UninstallRun::FailureGroup& group);

// The hero: the sentence on what goes, the warning on what is held back
// for review (none without such items), the free space now and after.
std::string heroSentence(bool allDeparted, int apps, int files, DisposalPreference disposal);
std::optional<std::string> heroWarning(int heldForReview, std::int64_t heldBytes);
// Where the hero's figure goes: what goes to the Trash is still on the disk,
// so it is never "freed" ("will be moved to the Trash"); what leaves for good
// is ("will be freed"); a commit that does both says "will be removed". The
// legend's label says the same.
struct HeroReclaimWords {
    std::string after;   // the words after the size
    std::string legend;  // the bar's segment
};
HeroReclaimWords heroReclaimWords(const UninstallCommit& commit, DisposalPreference disposal);
// What the selection takes off the disk for good, which alone adds to the
// free space after: everything when deleting permanently; under the Trash
// choice only the apps their owner removes (casks, packages), whose own
// bytes never go near a Trash.
std::int64_t bytesLeavingForGood(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                 const std::set<std::string>& packaged, const UninstallSelection::Tally& tally);
std::string freeSpaceLine(std::int64_t free, std::int64_t after);
// Decimal gigabytes or terabytes only, a zero as a number.
std::string formatGBTB(std::int64_t bytes);

// An app row: the line under its name and the chip at its end.
std::string leftoverSummary(std::vector<UninstallItem> items);
std::string appRowDetail(int removing, int found, const std::string& detail);
// Never "Nothing left behind" for an app whose package system keeps its
// settings, or where what it keeps could not be read.
std::string leftBehindText(int count, std::int64_t bytes, bool departed, OwnerKeeps keeps);
std::string leftBehindReviewLabel(int count);

// The review list's header.
std::string listTitle(const UninstallReviewPlan& plan);
std::string reviewItemsLabel(int count);

// The run body.
std::int64_t runFreeNow(const UninstallRun& run);
std::optional<std::string> runTitleSubtitle(const UninstallRun& run);
std::string runReclaimLabel(const UninstallRun& run);
std::string runDriveText(const UninstallRun& run);
// The apps of the run in the order the list shows them: failed first once finished.
std::vector<UninstallApp> runStageOrder(const UninstallRun& run);
// The readout notes under the list (helper, ledger, failures).
std::vector<UninstallNote> runNotes(const UninstallRun& run);
std::string stageText(const UninstallStage& stage);

}  // namespace UninstallWording

// The review body's derived values.
namespace UninstallReviewFigures {

// Select All: on when every app is fully covered, mixed when a chosen app
// has no default items or some chosen, else off.
SelectionExtent selectAllExtent(const UninstallReviewPlan& plan, const UninstallSelection& selection);
// Chosen apps' review items whose path is not chosen.
std::vector<UninstallItem> heldReviewItems(const UninstallReviewPlan& plan, const UninstallSelection& selection);
// Largest default bytes first, then by name in plain text order, then plan order.
std::vector<UninstallApp> orderedApps(const UninstallReviewPlan& plan);
// Bundle bytes plus the default items' bytes.
std::int64_t defaultBytes(const UninstallReviewPlan& plan, const std::string& appID);

}  // namespace UninstallReviewFigures

}  // namespace vantry
