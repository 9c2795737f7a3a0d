#include "apps/AppProfileFacts.h"

#include "apps/UpdateEntries.h"
#include "files/FootprintSurface.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <filesystem>

namespace vantry::AppProfileFacts {

namespace {

std::string standardized(const std::string& path) {
    std::string out = std::filesystem::path(path).lexically_normal().string();
    while (out.size() > 1 && out.ends_with('/')) out.pop_back();
    return out;
}

}  // namespace

std::optional<AppUpdate> pendingUpdate(const InstalledApp& app, const std::vector<AppUpdate>& updates) {
    const std::string key = appNameKey(app.name);
    const std::string bundle = standardized(app.bundlePath);
    for (const AppUpdate& update : updates) {
        if (update.openPath && !update.openPath->empty() && standardized(*update.openPath) == bundle) return update;
        if (!key.empty() && appNameKey(update.name) == key) return update;
    }
    return std::nullopt;
}

std::string locationLine(const InstalledApp& app, const std::string& home) {
    std::string folder = std::filesystem::path(app.bundlePath).parent_path().string();
    folder = abbreviatingHome(folder, home);
    if (app.developer.empty()) return folder;
    return app.developer + " \u00B7 " + folder;
}

std::map<std::string, std::int64_t> removableSizes(const InstalledApp& app, const AppFootprint* footprint,
                                                   bool helperReachable, const std::set<std::string>& outOfReach) {
    static const std::vector<AttributedPath> none;
    return reachableSizes(footprint ? footprint->paths : none, app.bundlePath, app.appBytes, helperReachable,
                          outOfReach);
}

std::int64_t spaceYouCanFree(const InstalledApp& app, const AppFootprint* footprint,
                             const std::map<std::string, std::int64_t>& removable) {
    if (!footprint) return app.appBytes + app.assocBytes;
    std::int64_t total = 0;
    for (const auto& [path, bytes] : removable) total += bytes;
    return total;
}

std::int64_t selectedBytes(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable) {
    std::int64_t total = 0;
    for (const std::string& path : selected)
        if (auto found = removable.find(path); found != removable.end()) total += found->second;
    return total;
}

std::string tally(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable) {
    return std::to_string(selected.size()) + "/" + std::to_string(removable.size()) + " \u00B7 " +
           formatByteCount(selectedBytes(selected, removable));
}

bool allSelected(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable) {
    return !removable.empty() && selected.size() >= removable.size();
}

std::string recencyWord(int days) {
    if (days < 1) return "Today";
    if (days == 1) return "Yesterday";
    if (days < 30) return std::to_string(days) + "d";
    if (days < 365) return std::to_string(days / 30) + "mo";
    return std::to_string(days / 365) + "y";
}

std::optional<std::string> recencyCaption(int days) {
    if (days >= 2) return "ago";
    return std::nullopt;
}

}  // namespace vantry::AppProfileFacts
