#pragma once

#include "apps/FootprintSurfaceCategory.h"
#include "model/AppFootprint.h"
#include "model/AttributionEvidence.h"
#include "ui/CheckState.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One row of an app's footprint laid out for removal.
struct FootprintBreakdownItem {
    std::string path;
    std::int64_t sizeBytes = 0;
    FootprintCategory category = FootprintCategory::other;
    bool autoActs = false;  // ticked from the start ("Auto selected")
    bool privileged = false;
    AttributionEvidence evidence = AttributionEvidence::normalizedName;
    bool helperAvailable = false;
    bool outOfReach = false;  // in a domain the helper does not remove from

    // Needs no privilege, or the helper is there and reaches it.
    bool isRemovable() const { return !privileged || (helperAvailable && !outOfReach); }

    friend bool operator==(const FootprintBreakdownItem&, const FootprintBreakdownItem&) = default;
};

struct FootprintReviewGroup {
    FootprintCategory category = FootprintCategory::other;
    std::vector<FootprintBreakdownItem> items;  // largest first
};

// The rows of an app's footprint: the bundle first, then every attributed
// path in the footprint's order; what ties firmly (container metadata, the
// bundle identifier, an app-private name) and needs no privilege acts on
// its own, everything else waits for review, grouped by category. Rows are
// filtered by a search text against the path and the category's title.
// Recomputed from its inputs on every use; nothing is cached.
class FootprintBreakdown {
public:
    FootprintBreakdown(std::string bundlePath, std::int64_t appBytes, AppFootprint footprint, bool helperAvailable,
                       std::set<std::string> outOfReachDomains);

    // Before the filter.
    std::vector<FootprintBreakdownItem> allItems() const;
    // After the filter (the query trimmed of spaces and tabs, lower-cased).
    std::vector<FootprintBreakdownItem> items(std::string_view query) const;
    // The auto rows, largest first (stable, so the bundle leads a tie).
    std::vector<FootprintBreakdownItem> autoItems(std::string_view query) const;
    std::vector<FootprintBreakdownItem> reviewItems(std::string_view query) const;
    // In category order, each group's rows largest first; empty groups left out.
    std::vector<FootprintReviewGroup> reviewGroups(std::string_view query) const;

    // The paths of the rows that can be ticked.
    static std::vector<std::string> removablePaths(const std::vector<FootprintBreakdownItem>& items);
    static std::int64_t totalBytes(const std::vector<FootprintBreakdownItem>& items);

    // The starting selection: the bundle and every auto row that can be ticked.
    std::set<std::string> initialSelection() const;

private:
    std::string bundlePath_;
    std::int64_t appBytes_;
    AppFootprint footprint_;
    bool helperAvailable_;
    std::set<std::string> outOfReachDomains_;
};

// on when every path is selected, off when none is (or there are none), else mixed.
CheckState selectionState(const std::vector<std::string>& paths, const std::set<std::string>& selected);
// Clears the paths when all are selected, otherwise selects all of them.
void toggleAll(const std::vector<std::string>& paths, std::set<std::string>& selected);

}  // namespace vantry
