#include "apps/UninstallReview.h"

#include "apps/FootprintBlindSpots.h"
#include "apps/OwnerRemoval.h"
#include "base/CountWording.h"
#include "base/TextCase.h"
#include "files/FootprintSurface.h"
#include "files/ScanScope.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

std::string title(ReviewReason reason) {
    switch (reason) {
        case ReviewReason::sharedWithKept: return "Shared with Other Apps";
        case ReviewReason::weakMatch: return "Matched by Name Only";
        case ReviewReason::needsHelper: return "Requires an Administrator";
        case ReviewReason::outOfReach: return "Vantry Can't Remove These";
        case ReviewReason::keptByGuard: return "Always Kept";
    }
    return "";
}

std::string explanation(ReviewReason reason, int count) {
    switch (reason) {
        case ReviewReason::sharedWithKept: return "An app you're keeping also uses these files.";
        case ReviewReason::weakMatch: return "These files may belong to another app.";
        case ReviewReason::needsHelper:
            return formatCountMessage("{count, plural, =1 {Turn on Vantry's helper in Settings to remove it.} other "
                                      "{Turn on Vantry's helper in Settings to remove all #.}}",
                                      count);
        case ReviewReason::outOfReach:
            return formatCountMessage("{count, plural, =1 {The system keeps this somewhere Vantry has no way to remove "
                                      "from, so it isn't counted as space you can free.} other {The system keeps these "
                                      "somewhere Vantry has no way to remove from, so they aren't counted as space you "
                                      "can free.}}",
                                      count);
        case ReviewReason::keptByGuard:
            return formatCountMessage("{count, plural, =1 {Vantry's safety guard keeps this: it holds what can't be "
                                      "replaced.} other {Vantry's safety guard keeps these: they hold what can't be "
                                      "replaced.}}",
                                      count);
    }
    return "";
}

bool isFirmEvidence(AttributionEvidence evidence) {
    return evidence == AttributionEvidence::containerMetadata || evidence == AttributionEvidence::bundleIDAnchored ||
           evidence == AttributionEvidence::appPrivateName;
}

bool UninstallItem::isRemovable() const {
    if (outOfReach || !guardReason.empty()) return false;
    return isFirmEvidence(evidence) && (!requiresPrivilege || helperAvailable);
}

ReviewReason UninstallItem::reason() const {
    if (!guardReason.empty()) return ReviewReason::keptByGuard;
    if (outOfReach) return ReviewReason::outOfReach;
    if (requiresPrivilege && !helperAvailable) return ReviewReason::needsHelper;
    switch (evidence) {
        case AttributionEvidence::spotlightIndex:
        case AttributionEvidence::embeddedName:
        case AttributionEvidence::normalizedName: return ReviewReason::weakMatch;
        default: return ReviewReason::sharedWithKept;
    }
}

GuardReasons guardReasonsOf(const DisposalFunnel::Context& context) {
    return [&context](const std::string& path) -> std::optional<std::string> {
        const auto held = DisposalFunnel::alwaysProtected(path, context);
        if (!held) return std::nullopt;
        return (held->below ? "It's inside " : "It's ") + held->name + ", which Vantry never removes";
    };
}

std::vector<InstalledApp> uniqueByID(const std::vector<InstalledApp>& apps) {
    std::vector<InstalledApp> unique;
    std::set<std::string> seen;
    for (const auto& app : apps) {
        if (seen.insert(app.id).second) unique.push_back(app);
    }
    return unique;
}

std::vector<DockTileTarget> pinnedDockTargets(const std::vector<InstalledApp>& apps,
                                              const std::vector<DockTileRef>& tiles) {
    std::vector<DockTileTarget> targets;
    for (const auto& app : apps) targets.push_back({app.bundleId, app.bundlePath});
    return pinnedDockTileTargets(targets, tiles);
}

UninstallReviewPlan UninstallReviewPlan::build(const std::vector<InstalledApp>& given,
                                               const std::map<std::string, AppFootprint>& footprints,
                                               const std::vector<DockTileRef>& tiles, DisposalPreference disposal,
                                               bool helperAvailable, const std::set<std::string>& departedIDs,
                                               const std::set<std::string>& outOfReachDomains,
                                               const GuardReasons& guard) {
    UninstallReviewPlan plan;
    plan.disposal = disposal;
    const auto apps = uniqueByID(given);
    for (const auto& app : apps) {
        UninstallApp entry;
        entry.id = app.id;
        entry.name = app.name;
        entry.isDeparted = departedIDs.contains(app.id);
        entry.bundleBytes = entry.isDeparted ? 0 : app.appBytes;
        entry.isRunning = entry.isDeparted ? false : app.isRunning;
        entry.isCask = app.caskToken.has_value();
        // As the run will remove it, so the review says what the run does.
        entry.leavesThroughOwner = OwnerRemoval::leavesThroughOwner(app);
        entry.isPinnedToDock = !pinnedDockTargets({app}, tiles).empty();
        if (auto found = footprints.find(app.id); found != footprints.end() && !entry.isDeparted) {
            entry.ownerKeeps = found->second.keptByOwnerUnread ? OwnerKeeps::unread
                               : found->second.keptByOwner.empty() ? OwnerKeeps::nothing
                                                                   : OwnerKeeps::settings;
            entry.ownerRemoval = found->second.ownerRemoval;
            entry.ownerRemovalUnread = found->second.ownerRemovalUnread;
        }
        plan.apps.push_back(std::move(entry));
    }
    const GuardReasons keeps = guard ? guard : guardReasonsOf(DisposalFunnel::processContext());
    for (const auto& app : apps) {
        auto found = footprints.find(app.id);
        if (found == footprints.end()) continue;
        for (const auto& path : found->second.paths) {
            plan.items.push_back(UninstallItem::of(app.id, path, helperAvailable,
                                                   path.requiresPrivilege && outOfReachDomains.contains(path.domain)));
            plan.items.back().guardReason = keeps(path.path).value_or("");
        }
    }
    std::stable_sort(plan.items.begin(), plan.items.end(), [](const UninstallItem& a, const UninstallItem& b) {
        if (a.sizeBytes != b.sizeBytes) return a.sizeBytes > b.sizeBytes;
        return a.path < b.path;
    });
    return plan;
}

UninstallItem UninstallItem::of(const std::string& appID, const AttributedPath& path, bool helperAvailable,
                               bool outOfReach) {
    UninstallItem item;
    item.appID = appID;
    item.path = path.path;
    item.sizeBytes = path.sizeBytes;
    item.evidence = path.evidence;
    item.requiresPrivilege = path.requiresPrivilege;
    item.helperAvailable = helperAvailable;
    item.domain = path.domain;
    item.outOfReach = outOfReach;
    return item;
}

std::optional<UninstallApp> UninstallReviewPlan::app(const std::string& id) const {
    auto found = std::find_if(apps.begin(), apps.end(), [&](const UninstallApp& app) { return app.id == id; });
    if (found == apps.end()) return std::nullopt;
    return *found;
}

std::vector<UninstallItem> UninstallReviewPlan::itemsOfApp(const std::string& id) const {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        if (item.appID == id) result.push_back(item);
    }
    return result;
}

std::vector<UninstallItem> UninstallReviewPlan::removableItems(const std::optional<std::string>& appID) const {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        if (item.isRemovable() && (!appID || item.appID == *appID)) result.push_back(item);
    }
    return result;
}

std::vector<UninstallItem> UninstallReviewPlan::heldItems(const std::optional<std::string>& appID) const {
    std::vector<UninstallItem> result;
    for (const auto& item : items) {
        if (!item.isRemovable() && (!appID || item.appID == *appID)) result.push_back(item);
    }
    return result;
}

std::vector<UninstallItem> UninstallReviewPlan::heldItems(ReviewReason reason,
                                                          const std::optional<std::string>& appID) const {
    std::vector<UninstallItem> result;
    for (auto& item : heldItems(appID)) {
        if (item.reason() == reason) result.push_back(std::move(item));
    }
    return result;
}

std::int64_t UninstallReviewPlan::bytesToFree(const std::string& id) const {
    std::int64_t bytes = app(id) ? app(id)->bundleBytes : 0;
    for (const auto& item : items) {
        if (item.appID == id && item.isRemovable()) bytes += item.sizeBytes;
    }
    return bytes;
}

std::vector<UninstallApp> UninstallReviewPlan::permanentlyRemovedApps() const {
    std::vector<UninstallApp> result;
    for (const auto& app : apps) {
        if (disposal == DisposalPreference::permanent || app.isCask) result.push_back(app);
    }
    return result;
}

UninstallCommit UninstallCommit::make(const std::vector<UninstallApp>& apps, DisposalPreference disposal,
                                      std::int64_t leftoverBytes) {
    UninstallCommit commit;
    commit.appCount = static_cast<int>(apps.size());
    commit.leftoverBytes = leftoverBytes;
    commit.leftoversOnly = !apps.empty();
    for (const auto& app : apps) {
        commit.quitsFirst = commit.quitsFirst || app.isRunning;
        if (app.isCask) {
            commit.kinds.insert(RemovalKind::homebrew);
        } else {
            commit.kinds.insert(disposal == DisposalPreference::permanent ? RemovalKind::permanent : RemovalKind::trash);
        }
        commit.leftoversOnly = commit.leftoversOnly && app.isDeparted;
    }
    return commit;
}

namespace {

std::string appWording(const UninstallCommit& commit) {
    const std::int64_t n = commit.appCount;
    if (commit.kinds == std::set<RemovalKind>{RemovalKind::trash}) {
        return formatCountMessage(commit.quitsFirst
                                      ? "{count, plural, one {Quit and Move # App to Trash} other {Quit and Move # Apps to Trash}}"
                                      : "{count, plural, one {Move # App to Trash} other {Move # Apps to Trash}}",
                                  n);
    }
    if (commit.kinds == std::set<RemovalKind>{RemovalKind::permanent}) {
        return formatCountMessage(
            commit.quitsFirst
                ? "{count, plural, one {Quit and Delete # App Permanently} other {Quit and Delete # Apps Permanently}}"
                : "{count, plural, one {Delete # App Permanently} other {Delete # Apps Permanently}}",
            n);
    }
    return formatCountMessage(commit.quitsFirst
                                  ? "{count, plural, one {Quit and Uninstall # App} other {Quit and Uninstall # Apps}}"
                                  : "{count, plural, one {Uninstall # App} other {Uninstall # Apps}}",
                              n);
}

}  // namespace

std::string UninstallCommit::holdLabel() const {
    if (!leftoversOnly) return appWording(*this);
    const std::string size = formatByteCount(leftoverBytes);
    return kinds.contains(RemovalKind::trash) ? "Hold to move " + size + " to the Trash"
                                              : "Hold to delete " + size + " for good";
}

std::string UninstallCommit::title() const {
    if (!leftoversOnly) return appWording(*this);
    const std::string size = formatByteCount(leftoverBytes);
    return kinds.contains(RemovalKind::trash) ? "Move " + size + " to the Trash" : "Delete " + size + " for good";
}

std::string UninstallCommit::phrase() const {
    if (!leftoversOnly) return appWording(*this);
    const std::string size = formatByteCount(leftoverBytes);
    return kinds.contains(RemovalKind::trash) ? "move " + size + " to the Trash" : "delete " + size + " for good";
}

std::vector<InstalledApp> reviewedApps(const std::vector<InstalledApp>& installed,
                                       const std::vector<AppLedgerRecord>& departed,
                                       const std::set<std::string>& selectedIDs) {
    std::vector<const AppLedgerRecord*> records;
    std::set<std::string> recordPaths;
    for (const auto& record : departed) {
        if (!selectedIDs.contains(record.bundlePath)) continue;
        records.push_back(&record);
        recordPaths.insert(record.bundlePath);
    }
    std::vector<InstalledApp> result;
    for (const auto& app : installed) {
        if (selectedIDs.contains(app.id) && !recordPaths.contains(app.id)) result.push_back(app);
    }
    for (const auto* record : records) result.push_back(record->installedApp());
    return result;
}

std::optional<std::set<std::string>> reviewIDsRemoving(const std::optional<std::set<std::string>>& ids,
                                                       const std::set<std::string>& removed) {
    if (!ids) return std::nullopt;
    if (removed.empty()) return ids;
    std::set<std::string> kept;
    for (const auto& id : *ids) {
        if (!removed.contains(id)) kept.insert(id);
    }
    if (kept.empty()) return std::nullopt;
    return kept;
}

std::vector<std::string> scopeBlindSpotPlaces(bool readsOtherAppData, const std::string& home) {
    std::vector<std::string> places;
    if (readsOtherAppData) return places;
    for (const auto& surface : FootprintSurface::catalog(home)) {
        if (surface.privileged) continue;
        if (ScanScope::isOtherAppData(surface.path, home)) places.push_back(abbreviatingHome(surface.path, home));
    }
    return places;
}

namespace {

std::vector<std::string> withRecorded(std::vector<std::string> places, const std::vector<std::string>& recorded) {
    std::vector<std::string> sorted = recorded;
    std::sort(sorted.begin(), sorted.end());
    for (auto& place : sorted) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(std::move(place));
    }
    return places;
}

}  // namespace

std::vector<std::string> blindSpotPlaces(bool readsOtherAppData, const std::string& home) {
    return withRecorded(scopeBlindSpotPlaces(readsOtherAppData, home), FootprintBlindSpots::allPlaces());
}

std::vector<std::string> unlookedBlindSpotPlaces(bool readsOtherAppData, const std::string& home) {
    return withRecorded(scopeBlindSpotPlaces(readsOtherAppData, home), FootprintBlindSpots::unsearchedPlaces());
}

}  // namespace vantry
