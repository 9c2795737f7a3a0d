// Acting on what departed apps left: the review opened over them, and the
// files the notch panel confirmed moved.
#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"

namespace vantry {

using namespace AppsServiceLogs;

namespace {

// The named apps that are still departed, as installed apps in the departed
// list's order, and their keys.
std::pair<std::vector<InstalledApp>, std::set<std::string>> stillDeparted(const std::vector<AppLedgerRecord>& departed,
                                                                         const std::vector<std::string>& ids) {
    // Matches by bundle path, so the ids a caller passes have to be bundle paths. The set drops
    // duplicates and the walk follows the departed list: ids B, A, B against departed A, C give
    // just A. An id that no longer matches is dropped without a word, and no match at all gives
    // two empty collections.
    const std::set<std::string> named(ids.begin(), ids.end());
    std::pair<std::vector<InstalledApp>, std::set<std::string>> found;
    for (const auto& record : departed) {
        if (!named.contains(record.bundlePath)) continue;
        found.first.push_back(record.installedApp());
        found.second.insert(record.bundlePath);
    }
    return found;
}

}  // namespace

// MARK: - Acting on leftovers

void AppsService::openLeftoversReview(const std::vector<std::string>& ids) {
    AppsState* apps = parts_.apps;
    auto show = [&](bool appsSection) {
        if (parts_.showMainWindow) parts_.showMainWindow(appsSection);
    };
    if (apps->uninstallRun().isRunning) {
        // False brings the window forward as it is; the review's ids and selection stay untouched
        // on this path.
        show(false);
        watchLog().notice("not opening the review \u2014 a removal is already running, and swapping what it is "
                          "about under it would be a lie");
        return;
    }
    auto [departed, keys] = stillDeparted(apps->departed(), ids);
    if (departed.empty()) {
        watchLog().notice("no review to open \u2014 none of the {} app(s) named is still gone",
                          static_cast<long>(ids.size()));
        return;
    }
    // Without the callback the plan is built for the Trash.
    const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
    const auto plan = UninstallReviewPlan::build(departed, apps->footprints(), apps->pinnedDockTiles(),
                                                 permanent ? DisposalPreference::permanent : DisposalPreference::trash,
                                                 parts_.power && parts_.power->helperReachable(), keys);
    UninstallSelection selection;
    selection.selectAllApps(plan.apps);
    // An app counts as searched once its footprint is known, even an empty one. With three
    // departed apps and footprints for two, the set holds two, and the third is left to the survey
    // below.
    std::set<std::string> searched;
    for (const auto& app : departed)
        if (apps->footprints().contains(app.id)) searched.insert(app.id);
    selection.seed(plan, searched);
    // Counted here because the next step moves the selection away, and the log line at the end
    // still needs the number.
    const long ticked = static_cast<long>(selection.selectedItems(plan.items).size());
    // The selection, the expanded rows and the ids are all replaced before the window shows, so it
    // doesn't come up with those of an earlier review.
    apps->setReviewSelection(std::move(selection));
    apps->setReviewExpanded({});
    apps->setReviewIDs(keys);
    surveyMissingFootprints(departed);
    show(true);
    watchLog().notice("opening the review over {} app(s), {} file(s) already ticked", static_cast<long>(departed.size()),
                      ticked);
}

// The asked count comes from what the panel sent, not from what passed the filter. If the panel
// names 5 files and 2 are dropped before the run, the receipt says 5 asked while the run's own
// counts cover the other 3.
NotchLeftoversReceipt AppsService::notchReceipt(const UninstallRun& run,
                                                const std::map<std::string, std::vector<std::string>>& paths) {
    NotchLeftoversReceipt receipt;
    receipt.disposal = run.disposal;
    for (const auto& [id, list] : paths) receipt.askedFiles += static_cast<int>(list.size());
    receipt.goneFiles = run.goneFiles;
    receipt.goneBytes = run.freedBytes;
    receipt.refusedFiles = run.refusedFiles;
    receipt.failedApps = run.failedCount();
    receipt.neededBackgroundItem = run.blockedByAppManagement;
    receipt.usedBackgroundItem = run.usedTheHelper;
    return receipt;
}

void AppsService::moveNotchLeftovers(const NotchLeftoversCommit& commit,
                                     std::function<void(NotchLeftoversReceipt)> done) {
    AppsState* apps = parts_.apps;
    const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
    // Both early ways out answer through this, before the function returns: the caller gets a
    // receipt with the disposal and the asked count, and the other fields at their defaults.
    auto empty = [&] {
        NotchLeftoversReceipt receipt;
        receipt.disposal = permanent ? DisposalPreference::permanent : DisposalPreference::trash;
        for (const auto& [id, list] : commit.paths) receipt.askedFiles += static_cast<int>(list.size());
        if (done) done(receipt);
    };
    if (apps->uninstallRun().isRunning) {
        watchLog().notice("not acting on the panel \u2014 a removal is already running, and starting a second one "
                          "over it would leave neither reportable");
        return empty();
    }
    auto [departed, ids] = stillDeparted(apps->departed(), commit.subjectIDs);
    if (departed.empty()) {
        watchLog().notice("nothing to move \u2014 none of the {} app(s) the panel named is still gone",
                          static_cast<long>(commit.subjectIDs.size()));
        return empty();
    }
    // Only files of the footprint the panel showed for that app are acted on.
    std::map<std::string, std::vector<std::string>> chosen;
    // A path passes three tests: its app is still departed, that app has a footprint in the state,
    // and the footprint lists this exact path. An app with nothing left after them gets no entry
    // in the map.
    for (const auto& [id, list] : commit.paths) {
        if (!ids.contains(id)) continue;
        auto footprint = apps->footprints().find(id);
        if (footprint == apps->footprints().end()) continue;
        std::set<std::string> shown;
        for (const auto& path : footprint->second.paths) shown.insert(path.path);
        for (const auto& path : list)
            if (shown.contains(path)) chosen[id].push_back(path);
    }
    long asked = 0;
    for (const auto& [id, list] : commit.paths) asked += static_cast<long>(list.size());
    // The removal can outlast the service; once it is gone, the completion below does nothing and
    // the caller gets no receipt.
    QPointer self(this);
    // The sizes are taken while this callback is being built, so before the batch starts; by the
    // time it runs, the moved files can no longer be measured at their old paths.
    uninstallBatch(departed, chosen, permanent, ids, [self, chosen, sizes = chosenSizes(chosen), paths = commit.paths, done] {
        if (!self) return;
        self->recordMoved(chosen, sizes);
        if (done) done(notchReceipt(self->parts_.apps->uninstallRun(), paths));
    });
    watchLog().notice("moving {} file(s) from {} app(s), confirmed on the panel", asked,
                      static_cast<long>(departed.size()));
}

}  // namespace vantry
