#include "tweaks/services/FavoriteAppsTileStore.h"

#include "platform/PlaceFitness.h"
#include "platform/ToolEnding.h"
#include "tweaks/DesktopSettingsStore.h"
#include "tweaks/services/SystemTweakService.h"

#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace vantry {

namespace {
constexpr const char* kGsettings = "/usr/bin/gsettings";
constexpr const char* kSchema = "org.gnome.shell";
constexpr const char* kKey = "favorite-apps";
}  // namespace

FavoriteAppsTileStore::FavoriteAppsTileStore(std::shared_ptr<CommandRunner> commands, SystemTweakService& tweaks,
                                             std::function<std::optional<std::string>(const std::string&)> entryPath)
    : commands_(std::move(commands)), tweaks_(tweaks), entryPath_(std::move(entryPath)) {}

std::optional<std::vector<std::string>> FavoriteAppsTileStore::parseStringArray(const std::string& text) {
    std::string_view rest = text;
    auto skipSpace = [&] {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\n' || rest.front() == '\t'))
            rest.remove_prefix(1);
    };
    skipSpace();
    if (rest.starts_with("@as")) rest.remove_prefix(3);
    skipSpace();
    if (!rest.starts_with('[')) return std::nullopt;
    rest.remove_prefix(1);
    std::vector<std::string> items;
    skipSpace();
    if (rest.starts_with(']')) {
        rest.remove_prefix(1);
    } else {
        while (true) {
            skipSpace();
            if (rest.empty() || (rest.front() != '\'' && rest.front() != '"')) return std::nullopt;
            const char quote = rest.front();
            std::size_t end = 1;
            while (end < rest.size() && rest[end] != quote) end += rest[end] == '\\' ? 2 : 1;
            if (end >= rest.size()) return std::nullopt;
            auto item = DesktopSettingsStore::parseVariant(std::string(rest.substr(0, end + 1)), "s");
            if (!item || !item->asString()) return std::nullopt;
            items.push_back(*item->asString());
            rest.remove_prefix(end + 1);
            skipSpace();
            if (rest.starts_with(',')) {
                rest.remove_prefix(1);
                continue;
            }
            if (!rest.starts_with(']')) return std::nullopt;
            rest.remove_prefix(1);
            break;
        }
    }
    skipSpace();
    if (!rest.empty()) return std::nullopt;
    return items;
}

std::string FavoriteAppsTileStore::stringArrayText(const std::vector<std::string>& items) {
    if (items.empty()) return "@as []";
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1) text += ", ";
        text += DesktopSettingsStore::variantText(PreferenceValue::string(item), "s").value_or("''");
    }
    return text + "]";
}

std::optional<std::string> FavoriteAppsTileStore::standardEntryPath(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
    std::vector<std::filesystem::path> folders{readingBaseNow(BaseFolder::data)};
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        if (colon != 0) folders.emplace_back(std::string(dirs.substr(0, colon)));
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    std::error_code error;
    for (const auto& folder : folders) {
        const auto path = folder / "applications" / id;
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> FavoriteAppsTileStore::readFavourites() {
    auto result = commands_->run(kGsettings, {"get", kSchema, kKey}, 10.0);
    if (!result.succeeded()) return std::nullopt;
    return parseStringArray(result.out);
}

std::vector<DockTileRef> FavoriteAppsTileStore::tilesOf(const std::vector<std::string>& ids) const {
    std::vector<DockTileRef> tiles;
    for (const auto& id : ids) {
        DockTileRef tile{id, std::nullopt, std::nullopt};
        if (entryPath_) {
            if (auto path = entryPath_(id))
                tile.urlString = QUrl::fromLocalFile(QString::fromStdString(*path)).toString(QUrl::FullyEncoded).toStdString();
        }
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

std::vector<DockTileRef> FavoriteAppsTileStore::pinnedTiles() { return tilesOf(readFavourites().value_or(std::vector<std::string>{})); }

DockTileRemoval FavoriteAppsTileStore::removeTiles(const std::vector<DockTileTarget>& targets) {
    const int requested = static_cast<int>(targets.size());
    if (targets.empty()) return {0, 0, 0, false};
    // Read, match, write and verify in one turn of the lane, between tweaks.
    return tweaks_.performNow([&](PreferenceDomainWriting&) -> DockTileRemoval {
        auto favourites = readFavourites();
        if (!favourites || favourites->empty()) {
            log_.info("{} {} held no list of favourites; leaving them alone", pub(kSchema), pub(kKey));
            return {requested, 0, 0, false};
        }
        const auto tiles = tilesOf(*favourites);
        std::vector<std::string> kept;
        int removed = 0;
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            const bool matched = std::ranges::any_of(
                targets, [&](const DockTileTarget& target) { return tileMatches(tiles[index], target); });
            if (matched) ++removed;
            else kept.push_back((*favourites)[index]);
        }
        if (removed == 0) return {requested, 0, 0, false};
        auto written = commands_->run(kGsettings, {"set", kSchema, kKey, stringArrayText(kept)}, 10.0);
        if (!written.succeeded()) {
            ToolStep step;
            step.tool = "gsettings";
            step.doing = "unpin the removed apps";
            step.family = ToolFamily::settings;
            step.changes = true;
            step.limitSeconds = 10.0;
            const Outcome ended = classifyEnding(step, written);
            log_.error("{} {} unchanged: {} ({})", pub(kSchema), pub(kKey), pub(outcomeCause(ended)), ended.detail);
            return {requested, 0, 0, false};
        }
        auto after = readFavourites();
        const auto left = after ? tilesOf(*after) : tiles;
        const int stillPinned = static_cast<int>(pinnedDockTileTargets(targets, left).size());
        return {requested, removed, removed - stillPinned, false};
    });
}

}  // namespace vantry
