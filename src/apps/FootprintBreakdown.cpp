/*
 * Lays out an app's footprint as rows and splits them into those ticked from the start and those
 * left for review. allItems() builds the rows, items() filters them by the search text, and
 * autoItems() and reviewItems() divide that result by autoActs, so a row lands in exactly one of
 * the two. reviewGroups() then sorts the review rows into categories. The free functions at the
 * end work on plain paths and a selection the caller owns.
 */
#include "apps/FootprintBreakdown.h"

#include "base/Text.h"
#include "base/TextCase.h"

#include <algorithm>
#include <map>

namespace vantry {

namespace {

// The gate for ticking a row without being asked. Other evidence, such as normalizedName, teamID
// or spotlightIndex, leaves the row for review, so adding a kind here widens what is selected for
// removal by default.
bool actsOnItsOwn(AttributionEvidence evidence) {
    return evidence == AttributionEvidence::containerMetadata || evidence == AttributionEvidence::bundleIDAnchored ||
           evidence == AttributionEvidence::appPrivateName;
}

void largestFirst(std::vector<FootprintBreakdownItem>& items) {
    // Stable, so rows of equal size keep their earlier order: 300, 500, 300 becomes 500, then the
    // two 300s as they stood.
    std::stable_sort(items.begin(), items.end(), [](const FootprintBreakdownItem& a, const FootprintBreakdownItem& b) {
        return a.sizeBytes > b.sizeBytes;
    });
}

}  // namespace

FootprintBreakdown::FootprintBreakdown(std::string bundlePath, std::int64_t appBytes, AppFootprint footprint,
                                       bool helperAvailable, std::set<std::string> outOfReachDomains)
    : bundlePath_(std::move(bundlePath)),
      appBytes_(appBytes),
      footprint_(std::move(footprint)),
      helperAvailable_(helperAvailable),
      outOfReachDomains_(std::move(outOfReachDomains)) {}

std::vector<FootprintBreakdownItem> FootprintBreakdown::allItems() const {
    std::vector<FootprintBreakdownItem> rows;
    rows.reserve(footprint_.paths.size() + 1);
    // Filled by position, so the order must follow the struct's fields: true is autoActs and the
    // first false is privileged. The bundle is therefore an auto row and removable even without
    // the helper.
    rows.push_back({bundlePath_, appBytes_, FootprintCategory::appBundle, true, false,
                    AttributionEvidence::bundleIDAnchored, helperAvailable_, false});
    for (const auto& path : footprint_.paths) {
        FootprintBreakdownItem item;
        item.path = path.path;
        item.sizeBytes = path.sizeBytes;
        item.evidence = path.evidence;
        item.category = classifyFootprintCategory(path.domain, path.requiresPrivilege);
        item.privileged = path.requiresPrivilege;
        // Firm evidence is not enough: a path that needs privilege stays in review even when the
        // helper could remove it.
        item.autoActs = actsOnItsOwn(path.evidence) && !item.privileged;
        item.helperAvailable = helperAvailable_;
        item.outOfReach = outOfReachDomains_.contains(path.domain);
        rows.push_back(std::move(item));
    }
    return rows;
}

std::vector<FootprintBreakdownItem> FootprintBreakdown::items(std::string_view query) const {
    const std::string needle = lowercased(trimmedView(query, " \t"));
    std::vector<FootprintBreakdownItem> rows = allItems();
    // Spaces and tabs alone count as no query and keep every row.
    if (needle.empty()) return rows;
    std::erase_if(rows, [&](const FootprintBreakdownItem& item) {
        // A row goes only when both the path and the title miss the text, so typing part of a
        // category's title shows that whole category.
        return lowercased(item.path).find(needle) == std::string::npos &&
               lowercased(title(item.category)).find(needle) == std::string::npos;
    });
    return rows;
}

std::vector<FootprintBreakdownItem> FootprintBreakdown::autoItems(std::string_view query) const {
    std::vector<FootprintBreakdownItem> rows = items(query);
    std::erase_if(rows, [](const FootprintBreakdownItem& item) { return !item.autoActs; });
    largestFirst(rows);
    return rows;
}

std::vector<FootprintBreakdownItem> FootprintBreakdown::reviewItems(std::string_view query) const {
    std::vector<FootprintBreakdownItem> rows = items(query);
    std::erase_if(rows, [](const FootprintBreakdownItem& item) { return item.autoActs; });
    return rows;
}

std::vector<FootprintReviewGroup> FootprintBreakdown::reviewGroups(std::string_view query) const {
    // Keyed by the enum's number, so walking the map gives the groups in the order the categories
    // are declared, and a category without rows never gets an entry.
    std::map<int, FootprintReviewGroup> byCategory;
    for (auto& item : reviewItems(query)) {
        auto& group = byCategory[static_cast<int>(item.category)];
        group.category = item.category;
        group.items.push_back(std::move(item));
    }
    std::vector<FootprintReviewGroup> groups;
    for (auto& [order, group] : byCategory) {
        largestFirst(group.items);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::string> FootprintBreakdown::removablePaths(const std::vector<FootprintBreakdownItem>& items) {
    std::vector<std::string> paths;
    for (const auto& item : items) {
        if (item.isRemovable()) paths.push_back(item.path);
    }
    return paths;
}

std::int64_t FootprintBreakdown::totalBytes(const std::vector<FootprintBreakdownItem>& items) {
    std::int64_t total = 0;
    for (const auto& item : items) total += item.sizeBytes;
    return total;
}

std::set<std::string> FootprintBreakdown::initialSelection() const {
    std::set<std::string> selection;
    // Starts from the unfiltered rows, so a search text does not change what is ticked at first.
    for (const auto& item : allItems()) {
        if (item.autoActs && item.isRemovable()) selection.insert(item.path);
    }
    return selection;
}

CheckState selectionState(const std::vector<std::string>& paths, const std::set<std::string>& selected) {
    if (paths.empty()) return CheckState::off;
    // Counts entries of paths, not of the selection, so selected paths from elsewhere do not
    // matter: with a and b listed and a and c selected, the count is 1 of 2, which is mixed.
    const auto count = std::count_if(paths.begin(), paths.end(), [&](const std::string& path) {
        return selected.contains(path);
    });
    if (count == 0) return CheckState::off;
    return static_cast<std::size_t>(count) == paths.size() ? CheckState::on : CheckState::mixed;
}

void toggleAll(const std::vector<std::string>& paths, std::set<std::string>& selected) {
    // A mixed state selects the rest rather than clearing, so two toggles from mixed end with none
    // of these paths selected. Other paths in the selection stay untouched.
    if (selectionState(paths, selected) == CheckState::on) {
        for (const auto& path : paths) selected.erase(path);
    } else {
        selected.insert(paths.begin(), paths.end());
    }
}

}  // namespace vantry
