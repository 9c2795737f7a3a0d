/*
 * Holds what is ticked in the uninstall review and answers every question about it from two sets,
 * appIDs and paths. An item counts as selected only when its path and its app are both in them, so
 * the ticks of an app that is not chosen have no effect. The single queries each walk the items
 * again, while tally gathers the same figures for all apps in one walk. The setters change the
 * sets, and seed ticks an app's default items once, remembering it in seededApps.
 */
#include "apps/UninstallSelection.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vantry {

namespace {

// Zero ticked is tested first, so an empty group gives none and not all; callers that want
// otherwise test for an empty total themselves.
SelectionExtent extentOf(std::size_t ticked, std::size_t total) {
    if (ticked == 0) return SelectionExtent::none;
    return ticked == total ? SelectionExtent::all : SelectionExtent::some;
}

}  // namespace

std::vector<UninstallApp> UninstallSelection::selectedApps(const std::vector<UninstallApp>& apps) const {
    std::vector<UninstallApp> result;
    for (const auto& app : apps) {
        if (appIDs.contains(app.id)) result.push_back(app);
    }
    return result;
}

std::vector<UninstallItem> UninstallSelection::selectedItems(const std::vector<UninstallItem>& items) const {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        if (paths.contains(item.path) && appIDs.contains(item.appID)) result.push_back(item);
    }
    return result;
}

// Bundles count through their app alone and items through app and path: a chosen app of 100 with
// ticked items of 20 and 5 and an unticked one of 40 gives 125.
std::int64_t UninstallSelection::selectedBytes(const UninstallReviewPlan& plan) const {
    std::int64_t bytes = 0;
    for (const auto& app : plan.apps) {
        if (appIDs.contains(app.id)) bytes += app.bundleBytes;
    }
    for (const auto& item : plan.items) {
        if (appIDs.contains(item.appID) && paths.contains(item.path)) bytes += item.sizeBytes;
    }
    return bytes;
}

std::int64_t UninstallSelection::selectedBytesForApp(const std::string& appID, const UninstallReviewPlan& plan) const {
    if (!appIDs.contains(appID)) return 0;
    // An id the plan does not know adds no bundle bytes, but items carrying that id are still
    // summed.
    std::int64_t bytes = plan.app(appID) ? plan.app(appID)->bundleBytes : 0;
    for (const auto& item : plan.items) {
        if (item.appID == appID && paths.contains(item.path)) bytes += item.sizeBytes;
    }
    return bytes;
}

std::vector<std::string> UninstallSelection::selectedPaths(const std::string& appID,
                                                           const std::vector<UninstallItem>& items) const {
    std::vector<std::string> result;
    if (!appIDs.contains(appID)) return result;
    for (const auto& item : items) {
        if (item.appID == appID && paths.contains(item.path)) result.push_back(item.path);
    }
    return result;
}

std::vector<UninstallItem> UninstallSelection::keptItems(const std::vector<UninstallItem>& items) const {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        // Items of apps that are not chosen are left out: nothing of such an app goes, so nothing
        // of it counts as kept.
        if (appIDs.contains(item.appID) && !paths.contains(item.path)) result.push_back(item);
    }
    return result;
}

std::int64_t UninstallSelection::keptBytes(const std::vector<UninstallItem>& items) const {
    std::int64_t bytes = 0;
    for (const auto& item : items) {
        if (appIDs.contains(item.appID) && !paths.contains(item.path)) bytes += item.sizeBytes;
    }
    return bytes;
}

UninstallSelection::Kept UninstallSelection::keptForApp(const std::string& appID,
                                                        const std::vector<UninstallItem>& items) const {
    Kept kept;
    if (!appIDs.contains(appID)) return kept;
    for (const auto& item : items) {
        if (item.appID != appID || paths.contains(item.path)) continue;
        ++kept.count;
        kept.bytes += item.sizeBytes;
    }
    return kept;
}

UninstallSelection::TickCounts UninstallSelection::tickCounts(const std::string& appID,
                                                              const std::vector<UninstallItem>& items) const {
    TickCounts counts;
    const bool chosen = appIDs.contains(appID);
    for (const auto& item : items) {
        if (item.appID != appID) continue;
        // The total counts the app's items even when the app is not chosen; only the ticked count
        // then stays 0.
        ++counts.total;
        if (chosen && paths.contains(item.path)) ++counts.ticked;
    }
    return counts;
}

SelectionExtent UninstallSelection::extentForApp(const std::string& appID,
                                                 const std::vector<UninstallItem>& items) const {
    if (!appIDs.contains(appID)) return SelectionExtent::none;
    std::size_t total = 0;
    std::size_t ticked = 0;
    for (const auto& item : items) {
        // Items that are not removable by default do not weigh in, so an app reads as fully
        // covered while some of them are still unticked.
        if (item.appID != appID || !item.isRemovable()) continue;
        ++total;
        if (paths.contains(item.path)) ++ticked;
    }
    // A chosen app with no default items has only its bundle to remove, and that is covered by
    // choosing it.
    if (total == 0) return SelectionExtent::all;
    return extentOf(ticked, total);
}

std::vector<UninstallItem> UninstallSelection::heldItems(ReviewReason reason, const std::optional<std::string>& appID,
                                                         const std::vector<UninstallItem>& items) {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        if (item.isRemovable() || item.reason() != reason) continue;
        if (appID && item.appID != *appID) continue;
        result.push_back(item);
    }
    return result;
}

SelectionExtent UninstallSelection::extentForReason(ReviewReason reason, const std::optional<std::string>& appID,
                                                    const std::vector<UninstallItem>& items) const {
    std::size_t total = 0;
    std::size_t ticked = 0;
    for (const auto& item : heldItems(reason, appID, items)) {
        // Only chosen apps count, as setPath would refuse to tick the items of the others; with no
        // such item left the extent is none.
        if (!appIDs.contains(item.appID)) continue;
        ++total;
        if (paths.contains(item.path)) ++ticked;
    }
    return extentOf(ticked, total);
}

UninstallCommit UninstallSelection::commit(const UninstallReviewPlan& plan) const {
    const auto apps = selectedApps(plan.apps);
    std::int64_t bytes = 0;
    for (const auto& app : apps) bytes += selectedBytesForApp(app.id, plan);
    return UninstallCommit::make(apps, plan.disposal, bytes);
}

UninstallSelection::AppTally UninstallSelection::Tally::app(const std::string& appID) const {
    const auto found = apps.find(appID);
    // An unknown id gives an empty tally and adds no entry to the map.
    return found == apps.end() ? AppTally{} : found->second;
}

// Must agree with the single queries, so a change to a rule in one of them belongs here too. The
// walk over the items fills the figures per app, then the bundle bytes are added, and only then
// are the totals and the Select All state summed up.
UninstallSelection::Tally UninstallSelection::tally(const UninstallReviewPlan& plan) const {
    struct Walk {
        bool chosen = false;
        std::size_t removable = 0;
        std::size_t removableTicked = 0;
    };
    Tally result;
    // Hashed once: a walk of many thousands of items asks it for each.
    std::unordered_set<std::string_view> ticks;
    // The views point into the strings of paths, which stays unchanged for the length of this
    // const call.
    ticks.reserve(paths.size());
    ticks.insert(paths.begin(), paths.end());
    std::map<std::string, Walk> walks;
    for (const auto& app : plan.apps) {
        walks[app.id].chosen = appIDs.contains(app.id);
        // Makes an entry for an app without items too, so that it still gets its bundle bytes and
        // extent.
        result.apps[app.id];
    }
    // Each item finds its app by hash; map nodes stay where they are as others are added.
    std::unordered_map<std::string_view, std::pair<Walk*, AppTally*>> byApp;
    for (auto& [id, walk] : walks) byApp.emplace(id, std::pair{&walk, &result.apps[id]});
    for (const auto& item : plan.items) {
        auto found = byApp.find(item.appID);
        if (found == byApp.end()) {
            // An item whose app is not in plan.apps gets its own entry here, so its bytes count
            // just as they do in selectedBytes.
            auto& walk = walks[item.appID];
            walk.chosen = appIDs.contains(item.appID);
            found = byApp.emplace(walks.find(item.appID)->first, std::pair{&walk, &result.apps[item.appID]}).first;
        }
        Walk* walk = found->second.first;
        AppTally& app = *found->second.second;
        const bool ticked = ticks.contains(item.path);
        const bool removable = item.isRemovable();
        ++app.counts.total;
        if (removable) {
            ++walk->removable;
            if (ticked) ++walk->removableTicked;
        }
        // The total and the removable counts are taken above this line for every app; ticks, bytes
        // and kept items below it only for chosen ones.
        if (!walk->chosen) continue;
        if (ticked) {
            ++app.counts.ticked;
            app.selectedBytes += item.sizeBytes;
        } else {
            ++app.kept.count;
            app.kept.bytes += item.sizeBytes;
            // Counts what a chosen app leaves behind because it awaits review: not removable by
            // default and not ticked.
            if (!removable) ++app.heldForReview;
        }
    }
    for (const auto& app : plan.apps) {
        if (walks[app.id].chosen) result.apps[app.id].selectedBytes += app.bundleBytes;
    }
    // Starts false for an empty plan, which would otherwise read as all selected.
    bool all = !plan.apps.empty();
    bool some = false;
    for (auto& [id, app] : result.apps) {
        const Walk& walk = walks[id];
        if (walk.chosen) {
            // The same rule as extentForApp: 2 of 3 default items ticked gives some, and no
            // default items at all gives all.
            app.extent = walk.removable == 0 ? SelectionExtent::all : extentOf(walk.removableTicked, walk.removable);
        }
        result.selectedFiles += app.counts.ticked;
        result.selectedBytes += app.selectedBytes;
        result.kept.count += app.kept.count;
        result.kept.bytes += app.kept.bytes;
        result.heldForReview += app.heldForReview;
    }
    // Select All looks at the plan's own apps alone. One app fully covered and another not chosen
    // gives some; apps chosen without a single default item ticked give none if they have such
    // items.
    for (const auto& app : plan.apps) {
        const auto extent = result.apps[app.id].extent;
        all = all && extent == SelectionExtent::all;
        some = some || (appIDs.contains(app.id) && extent != SelectionExtent::none);
    }
    result.selectAll = all ? SelectionExtent::all : some ? SelectionExtent::some : SelectionExtent::none;
    return result;
}

void UninstallSelection::setApp(const std::string& appID, bool selected, const std::vector<UninstallItem>& items) {
    if (selected) {
        appIDs.insert(appID);
        for (const auto& item : items) {
            // Only default items are ticked along with the app; the others need setPath.
            if (item.appID == appID && item.isRemovable()) paths.insert(item.path);
        }
        return;
    }
    appIDs.erase(appID);
    for (const auto& item : items) {
        // Clears the held items as well, so choosing the app again starts from its defaults alone.
        if (item.appID == appID) paths.erase(item.path);
    }
}

void UninstallSelection::setPath(const std::string& path, bool selected, const std::vector<UninstallItem>& items) {
    auto found = std::find_if(items.begin(), items.end(), [&](const UninstallItem& item) { return item.path == path; });
    // A path that is not in the items, or whose app is not chosen, changes nothing, so the app has
    // to be chosen first.
    if (found == items.end() || !appIDs.contains(found->appID)) return;
    // What the guard keeps is never offered, whatever asks.
    if (selected && !found->guardReason.empty()) return;
    if (selected) {
        paths.insert(path);
    } else {
        paths.erase(path);
    }
}

void UninstallSelection::toggleReason(ReviewReason reason, const std::optional<std::string>& appID,
                                      const std::vector<UninstallItem>& items) {
    // The direction is settled before the loop, because each setPath shifts the extent. A partly
    // ticked group is filled first, and only a full one is cleared.
    const bool select = extentForReason(reason, appID, items) != SelectionExtent::all;
    for (const auto& item : heldItems(reason, appID, items)) setPath(item.path, select, items);
}

void UninstallSelection::selectAllApps(const std::vector<UninstallApp>& apps) {
    for (const auto& app : apps) appIDs.insert(app.id);
}

void UninstallSelection::seed(const UninstallReviewPlan& plan, const std::set<std::string>& searchedAppIDs) {
    if (searchedAppIDs.empty()) return;
    std::set<std::string> ticking;
    for (const auto& app : plan.apps) {
        if (!searchedAppIDs.contains(app.id) || seededApps.contains(app.id)) continue;
        // Marked even when the app is not chosen, since setApp ticks the default items if it is
        // chosen later. The mark keeps a user's choice: if a file of one app was unticked and
        // another app's search ends afterwards, the first app is skipped and the file stays
        // unticked.
        seededApps.insert(app.id);
        if (appIDs.contains(app.id)) ticking.insert(app.id);
    }
    if (ticking.empty()) return;
    for (const auto& item : plan.items) {
        if (item.isRemovable() && ticking.contains(item.appID)) paths.insert(item.path);
    }
}

void UninstallSelection::selectAll(const UninstallReviewPlan& plan) {
    // Has to come before seed, which ticks items only for apps already chosen.
    selectAllApps(plan.apps);
    std::set<std::string> every;
    for (const auto& app : plan.apps) every.insert(app.id);
    seed(plan, every);
}

}  // namespace vantry
