#include "model/DockTiles.h"

#include "base/TextCase.h"

#include <algorithm>

namespace vantry {

namespace {

std::string trimmedSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nothing when an escape is malformed.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            out.push_back(text[index]);
            continue;
        }
        if (index + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        index += 2;
    }
    return out;
}

}  // namespace

bool tileMatches(const DockTileRef& tile, const DockTileTarget& target) {
    if (tile.bundleID && !tile.bundleID->empty() && target.bundleID && !target.bundleID->empty()) {
        return lowercased(*tile.bundleID) == lowercased(*target.bundleID);
    }
    if (!tile.urlString || tile.urlString->empty()) return false;
    std::string path = *tile.urlString;
    if (lowercased(path.substr(0, 7)) == "file://") path.erase(0, 7);
    const auto slash = path.find('/');
    if (slash == std::string::npos) return false;
    if (slash != 0) path.erase(0, slash);
    path = percentDecoded(path).value_or(path);
    return trimmedSlashes(path) == trimmedSlashes(target.bundlePath);
}

std::vector<DockTileTarget> pinnedDockTileTargets(const std::vector<DockTileTarget>& targets,
                                                  const std::vector<DockTileRef>& tiles) {
    std::vector<DockTileTarget> pinned;
    for (const auto& target : targets) {
        if (std::find(pinned.begin(), pinned.end(), target) != pinned.end()) continue;
        const bool matched = std::any_of(tiles.begin(), tiles.end(), [&](const DockTileRef& tile) {
            return tileMatches(tile, target);
        });
        if (matched) pinned.push_back(target);
    }
    return pinned;
}

}  // namespace vantry
