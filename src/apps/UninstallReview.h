#pragma once

#include "apps/AppLedgerRecord.h"
#include "model/AppFootprint.h"
#include "model/AttributionEvidence.h"
#include "model/DockTiles.h"
#include "model/InstalledApp.h"
#include "removal/DisposalFunnel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How removed items go.
enum class DisposalPreference { trash, permanent };
// How one app of a commit is removed.
enum class RemovalKind { trash, permanent, homebrew };

// Why an item of the review is held back, in the order of the review's groups.
enum class ReviewReason { sharedWithKept, weakMatch, needsHelper, outOfReach, keptByGuard };

std::string title(ReviewReason reason);
std::string explanation(ReviewReason reason, int count);

// What the package system that removes an app keeps of it: nothing, its
// settings (a Debian package's configuration files, which leave it "rc"),
// or that could not be read.
enum class OwnerKeeps { nothing, settings, unread };

// One app of the review.
struct UninstallApp {
    std::string id;
    std::string name;
    std::int64_t bundleBytes = 0;
    bool isCask = false;
    bool isRunning = false;
    bool isPinnedToDock = false;
    bool isDeparted = false;
    OwnerKeeps ownerKeeps = OwnerKeeps::nothing;
    // What its package system's removal takes (the look's plan, the one the
    // uninstall runs), and whether that could not be read.
    std::optional<DebianRemovalPlan> ownerRemoval;
    bool ownerRemovalUnread = false;
    // Its owner takes it away (a package system, Homebrew): it never goes
    // to the Trash.
    bool leavesThroughOwner = false;

    friend bool operator==(const UninstallApp&, const UninstallApp&) = default;
};

// One leftover of one app (identified by its path).
struct UninstallItem {
    std::string appID;
    std::string path;
    std::int64_t sizeBytes = 0;
    AttributionEvidence evidence = AttributionEvidence::normalizedName;
    bool requiresPrivilege = false;
    bool helperAvailable = false;
    std::string domain;
    // It needs privilege and lies where the helper never removes from.
    bool outOfReach = false;
    // Why the deletion guard keeps it (a browser profile, a keyring, mail);
    // empty when it does not. Such an item is shown kept and never offered.
    std::string guardReason;

    friend bool operator==(const UninstallItem&, const UninstallItem&) = default;

    // Firm evidence, not out of reach, and no privilege needed or the helper there.
    bool isRemovable() const;
    // One found path of an app, as the review lists it.
    static UninstallItem of(const std::string& appID, const AttributedPath& path, bool helperAvailable,
                            bool outOfReach);
    // Why it is held (meaningful only when it is not removable).
    ReviewReason reason() const;
};

// The deletion guard's sentence for a path it always keeps; nothing for any other.
using GuardReasons = std::function<std::optional<std::string>(const std::string& path)>;

// Firm evidence: container metadata, the anchored bundle identifier, an app-private name.
bool isFirmEvidence(AttributionEvidence evidence);

struct UninstallCommit;

// What the review shows and commits: the apps, their leftovers largest
// first (then by path), and how things go.
struct UninstallReviewPlan {
    std::vector<UninstallApp> apps;
    std::vector<UninstallItem> items;
    DisposalPreference disposal = DisposalPreference::trash;

    friend bool operator==(const UninstallReviewPlan&, const UninstallReviewPlan&) = default;

    // `outOfReachDomains`: the domains of privileged places the helper does
    // not remove from (FootprintSurface::outOfReachDomains); `guard`: what
    // the deletion guard keeps (guardReasonsOf), the process's own when empty,
    // so no plan ever offers what the funnel would refuse.
    static UninstallReviewPlan build(const std::vector<InstalledApp>& apps,
                                     const std::map<std::string, AppFootprint>& footprints,
                                     const std::vector<DockTileRef>& tiles, DisposalPreference disposal,
                                     bool helperAvailable, const std::set<std::string>& departedIDs,
                                     const std::set<std::string>& outOfReachDomains = {},
                                     const GuardReasons& guard = {});

    std::optional<UninstallApp> app(const std::string& id) const;
    std::vector<UninstallItem> itemsOfApp(const std::string& id) const;
    std::vector<UninstallItem> removableItems(const std::optional<std::string>& appID = std::nullopt) const;
    std::vector<UninstallItem> heldItems(const std::optional<std::string>& appID = std::nullopt) const;
    // The held items of a reason, in plan order.
    std::vector<UninstallItem> heldItems(ReviewReason reason, const std::optional<std::string>& appID) const;
    std::int64_t bytesToFree(const std::string& id) const;
    // Every app when deleting for good, else the casks.
    std::vector<UninstallApp> permanentlyRemovedApps() const;
};

// What the confirm button commits, and how it is worded.
struct UninstallCommit {
    int appCount = 0;
    bool quitsFirst = false;
    std::set<RemovalKind> kinds;
    bool leftoversOnly = false;
    std::int64_t leftoverBytes = 0;

    friend bool operator==(const UninstallCommit&, const UninstallCommit&) = default;

    static UninstallCommit make(const std::vector<UninstallApp>& apps, DisposalPreference disposal,
                                std::int64_t leftoverBytes);

    std::string holdLabel() const;
    std::string title() const;
    std::string phrase() const;
};

// The funnel's last line as the review asks it: a path it refuses as always
// protected, with "It's <folder>, …" or "It's inside <folder>, …". The
// context outlives the answer (the process's own does).
GuardReasons guardReasonsOf(const DisposalFunnel::Context& context);

// The installed apps among the ids, then one stand-in per departed record among them.
std::vector<InstalledApp> reviewedApps(const std::vector<InstalledApp>& installed,
                                       const std::vector<AppLedgerRecord>& departed,
                                       const std::set<std::string>& selectedIDs);
// The first app of each id, in order.
std::vector<InstalledApp> uniqueByID(const std::vector<InstalledApp>& apps);
// The apps a tile points at, as dock targets.
std::vector<DockTileTarget> pinnedDockTargets(const std::vector<InstalledApp>& apps,
                                              const std::vector<DockTileRef>& tiles);
// The review ids without `removed`; nothing stays nothing, and a set that
// becomes empty is nothing.
std::optional<std::set<std::string>> reviewIDsRemoving(const std::optional<std::set<std::string>>& ids,
                                                       const std::set<std::string>& removed);

// Places where leftovers are sought that the search did not read: the
// home's places of other apps' data when the scope does not read them
// ("~"-abbreviated, in catalogue order), then the recorded blind spots
// (all of them, or those that could not be looked into), sorted, each once.
std::vector<std::string> scopeBlindSpotPlaces(bool readsOtherAppData, const std::string& home);
std::vector<std::string> blindSpotPlaces(bool readsOtherAppData, const std::string& home);
std::vector<std::string> unlookedBlindSpotPlaces(bool readsOtherAppData, const std::string& home);

}  // namespace vantry
