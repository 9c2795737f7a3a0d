#include "notch/NotchLeftoversRows.h"

#include "base/RawEnum.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vantry {

std::string NotchLeftoversRow::id() const {
    return appID + '\x1f' + std::string(rawValue(category));
}

std::vector<NotchLeftoversRow> NotchLeftoversRow::rows(const UninstallApp& app, const std::vector<UninstallItem>& items) {
    std::vector<NotchLeftoversRow> rows;
    for (const auto& item : items) {
        if (item.appID != app.id || !item.isRemovable()) continue;
        const FootprintCategory category = classifyFootprintCategory(item.domain, item.requiresPrivilege);
        auto row = std::ranges::find(rows, category, &NotchLeftoversRow::category);
        if (row == rows.end()) {
            rows.push_back({app.id, app.name, category, {}, 0});
            row = std::prev(rows.end());
        }
        row->paths.push_back(item.path);
        row->bytes += item.sizeBytes;
    }
    std::ranges::stable_sort(rows, [](const NotchLeftoversRow& a, const NotchLeftoversRow& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return std::to_underlying(a.category) < std::to_underlying(b.category);
    });
    return rows;
}

std::vector<std::string> NotchLeftoversGroup::paths() const {
    std::vector<std::string> all;
    for (const auto& row : rows) all.insert(all.end(), row.paths.begin(), row.paths.end());
    return all;
}

std::int64_t NotchLeftoversGroup::total() const {
    std::int64_t sum = 0;
    for (const auto& row : rows) sum += row.bytes;
    return sum;
}

std::vector<NotchLeftoversGroup> NotchLeftoversGroup::groups(const std::vector<UninstallApp>& apps,
                                                             const std::vector<UninstallItem>& items) {
    std::vector<NotchLeftoversGroup> groups;
    for (const auto& app : apps) {
        auto rows = NotchLeftoversRow::rows(app, items);
        if (!rows.empty()) groups.push_back({app.id, app.name, std::move(rows)});
    }
    std::ranges::stable_sort(groups, [](const NotchLeftoversGroup& a, const NotchLeftoversGroup& b) {
        if (a.total() != b.total()) return a.total() > b.total();
        return a.appName < b.appName;
    });
    return groups;
}

NotchLeftoversCoverage notchCoverage(const std::vector<std::string>& paths, const std::set<std::string>& selected) {
    const auto n = std::ranges::count_if(paths, [&](const std::string& path) { return selected.contains(path); });
    if (paths.empty() || n == 0) return NotchLeftoversCoverage::none;
    return n < static_cast<std::ptrdiff_t>(paths.size()) ? NotchLeftoversCoverage::some : NotchLeftoversCoverage::all;
}

void toggleNotchPaths(const std::vector<std::string>& paths, const UninstallReviewPlan& plan,
                      UninstallSelection& selection) {
    UninstallSelection changed = selection;
    const bool on = notchCoverage(paths, changed.paths) != NotchLeftoversCoverage::all;
    for (const auto& path : paths) changed.setPath(path, on, plan.items);
    selection = std::move(changed);
}

namespace NotchLeftovers {

NotchLeftoversCommit commit(const UninstallReviewPlan& plan, const UninstallSelection& selection) {
    NotchLeftoversCommit commit;
    std::map<std::string, std::int64_t> itemBytes;
    for (const auto& app : plan.apps) {
        if (!selection.appIDs.contains(app.id) || commit.paths.contains(app.id)) continue;
        std::vector<std::string> chosen;
        std::int64_t bytes = 0;
        for (const auto& item : plan.items) {
            // Only what a row shows: an item that needs a closer look is
            // never moved from the panel, ticked or not.
            if (item.appID != app.id || !item.isRemovable() || !selection.paths.contains(item.path)) continue;
            chosen.push_back(item.path);
            bytes += item.sizeBytes;
        }
        if (chosen.empty()) continue;
        commit.subjectIDs.push_back(app.id);
        commit.paths[app.id] = std::move(chosen);
        commit.bytes += app.bundleBytes + bytes;
    }
    return commit;
}

UninstallCommit summary(const UninstallReviewPlan& plan, const UninstallSelection& selection) {
    const NotchLeftoversCommit made = commit(plan, selection);
    std::vector<UninstallApp> apps;
    for (const auto& app : plan.apps)
        if (std::ranges::find(made.subjectIDs, app.id) != made.subjectIDs.end()) apps.push_back(app);
    return UninstallCommit::make(apps, plan.disposal, made.bytes);
}

UninstallSelection::Kept heldBack(const std::vector<UninstallItem>& items) {
    UninstallSelection::Kept held;
    for (const auto& item : items) {
        if (item.isRemovable()) continue;
        ++held.count;
        held.bytes += item.sizeBytes;
    }
    return held;
}

}  // namespace NotchLeftovers

void NotchEngagement::pointer(bool inside) {
    pointerInside = inside;
    if (inside && latches) latched = true;
}

}  // namespace vantry
