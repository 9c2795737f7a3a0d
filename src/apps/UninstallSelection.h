#pragma once

#include "apps/UninstallReview.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

enum class SelectionExtent { none, some, all };

// The user's ticks in an uninstall review: the apps chosen, the items
// ticked, and the apps whose default ticks were applied once. A ticked
// path counts only while its app is chosen. Every question takes the plan;
// the selection never holds it.
struct UninstallSelection {
    std::set<std::string> appIDs;
    std::set<std::string> paths;
    std::set<std::string> seededApps;

    friend bool operator==(const UninstallSelection&, const UninstallSelection&) = default;

    std::vector<UninstallApp> selectedApps(const std::vector<UninstallApp>& apps) const;
    std::vector<UninstallItem> selectedItems(const std::vector<UninstallItem>& items) const;
    std::int64_t selectedBytes(const UninstallReviewPlan& plan) const;
    std::int64_t selectedBytesForApp(const std::string& appID, const UninstallReviewPlan& plan) const;
    std::vector<std::string> selectedPaths(const std::string& appID, const std::vector<UninstallItem>& items) const;
    std::vector<UninstallItem> keptItems(const std::vector<UninstallItem>& items) const;
    std::int64_t keptBytes(const std::vector<UninstallItem>& items) const;
    struct Kept {
        int count = 0;
        std::int64_t bytes = 0;
        friend bool operator==(const Kept&, const Kept&) = default;
    };
    Kept keptForApp(const std::string& appID, const std::vector<UninstallItem>& items) const;
    struct TickCounts {
        int ticked = 0;
        int total = 0;
        friend bool operator==(const TickCounts&, const TickCounts&) = default;
    };
    TickCounts tickCounts(const std::string& appID, const std::vector<UninstallItem>& items) const;
    SelectionExtent extentForApp(const std::string& appID, const std::vector<UninstallItem>& items) const;
    static std::vector<UninstallItem> heldItems(ReviewReason reason, const std::optional<std::string>& appID,
                                                const std::vector<UninstallItem>& items);
    SelectionExtent extentForReason(ReviewReason reason, const std::optional<std::string>& appID,
                                    const std::vector<UninstallItem>& items) const;
    UninstallCommit commit(const UninstallReviewPlan& plan) const;

    // The answers above for every app of the plan and for the whole review,
    // from one walk over its items (a review of many thousands of files asks
    // them on every tick). `heldForReview` counts the chosen apps' unticked
    // items that are not removable.
    struct AppTally {
        SelectionExtent extent = SelectionExtent::none;
        TickCounts counts;
        std::int64_t selectedBytes = 0;
        Kept kept;
        int heldForReview = 0;
        friend bool operator==(const AppTally&, const AppTally&) = default;
    };
    struct Tally {
        std::map<std::string, AppTally> apps;
        SelectionExtent selectAll = SelectionExtent::none;
        int selectedFiles = 0;
        std::int64_t selectedBytes = 0;
        Kept kept;
        int heldForReview = 0;
        // An app the plan does not hold has nothing.
        AppTally app(const std::string& appID) const;
    };
    Tally tally(const UninstallReviewPlan& plan) const;

    // Choosing ticks the app's removable items; unchoosing unticks all of them.
    void setApp(const std::string& appID, bool selected, const std::vector<UninstallItem>& items);
    // Only for an item of the plan whose app is chosen.
    void setPath(const std::string& path, bool selected, const std::vector<UninstallItem>& items);
    // Ticks the reason's held items (of the app) unless all are ticked, then unticks them.
    void toggleReason(ReviewReason reason, const std::optional<std::string>& appID,
                      const std::vector<UninstallItem>& items);
    void selectAllApps(const std::vector<UninstallApp>& apps);
    // The default ticks, once per app whose files have been searched.
    void seed(const UninstallReviewPlan& plan, const std::set<std::string>& searchedAppIDs);
    void selectAll(const UninstallReviewPlan& plan);
};

}  // namespace vantry
