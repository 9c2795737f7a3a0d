#include "removal/StructurePaths.h"

#include "platform/PlaceFitness.h"

#include "platform/PathResolution.h"
#include "platform/PathStandardization.h"
#include "platform/Places.h"

#include <algorithm>

namespace vantry {

namespace {

bool isOneOf(std::string_view name, const auto& names) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::optional<std::vector<std::string>> componentsBelowNormalised(const std::string& path, const std::string& root) {
    std::size_t drop = 0;
    if (path != root) {
        std::string prefix = root == "/" ? std::string("/") : root + "/";
        if (!path.starts_with(prefix)) return std::nullopt;
        drop = prefix.size();
    } else {
        drop = path.size();
    }
    std::vector<std::string> components;
    for (auto name : pathComponents(std::string_view(path).substr(std::min(drop, path.size())))) {
        if (name != "/") components.emplace_back(name);
    }
    return components;
}

// The shape rules, by the number of components below the chosen root.
bool judgeBelow(const std::optional<std::vector<std::string>>& below) {
    if (!below) return false;
    const auto& parts = *below;
    switch (parts.size()) {
        case 0:
        case 1: return true;
        case 2: return isOneOf(parts[0], accountContainerNames);
        case 3: return parts[0] == "Users" && isOneOf(parts[2], homeStructureFolderNames);
        default: return false;
    }
}

bool judgeNormalisedPath(const std::string& path, const std::string& root) {
    std::string chosen = root;
    if (root == "/") {
        if (auto below = componentsBelowNormalised(path, "/"); below && below->size() >= 2 && (*below)[0] == "Volumes") {
            chosen = "/Volumes/" + (*below)[1];
        }
    }
    return judgeBelow(componentsBelowNormalised(path, chosen));
}

// Whether the text alone shows the path too deep to be structure, as the
// full test would: more than 3 components (5 below /Volumes).
bool isDeepByText(std::string_view path) {
    const std::optional<int> depth = structuralPathDepth(path);
    return depth && *depth > (path.starts_with("/Volumes/") ? 5 : 3);
}

// Both standardised already.
bool partRule(std::string_view path, std::string_view root) {
    if (root == "/" && isDeepByText(path)) return false;
    return judgeNormalisedPath(strippingFirmlink(path), strippingFirmlink(root));
}

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// A folder at or below the cache or state base that holds the path, when
// removals may look below that base.
bool isInFitScratchBase(const std::string& folder, const std::optional<BaseHolding>& base) {
    if (!base || !base->fit || (base->which != BaseFolder::cache && base->which != BaseFolder::state)) return false;
    return isAtOrBelow(folder, base->folder);
}

// A folder whose entries are homes: itself, a home, and a home's standard folder.
bool isInHomesFolder(const std::string& path, const std::string& folder) {
    auto below = componentsBelowNormalised(path, folder);
    if (!below) return false;
    if (below->size() <= 1) return true;
    return below->size() == 2 && isOneOf((*below)[1], homeStructureFolderNames);
}

// The Linux shapes of an absolute, standardised path.
bool linuxRule(const std::string& path, const Places& places, const std::optional<BaseHolding>& base) {
    const std::string& home = places.home();
    if (path == home) return true;
    if (auto below = componentsBelowNormalised(path, home); below && below->size() == 1 &&
                                                            isOneOf((*below)[0], homeStructureFolderNames)) {
        return true;
    }
    for (Place place : {Place::desktop, Place::documents, Place::downloads, Place::movies, Place::music,
                        Place::pictures, Place::publicFolder}) {
        for (const auto& folder : places.counterparts(place)) {
            if (path == folder) return true;
        }
    }
    // The machine's own homes, and a test system root's as well.
    const std::string& systemRoot = places.systemRoot();
    std::vector<std::string> homesFolders{"/home"};
    if (!systemRoot.empty()) homesFolders.push_back(systemRoot + "/home");
    if (!places.homeParent().empty()) homesFolders.push_back(places.homeParent());
    for (const auto& folder : homesFolders) {
        if (isInHomesFolder(path, folder)) return true;
    }
    // root's own home
    for (const std::string& rootHome : {std::string("/root"), systemRoot.empty() ? std::string() : systemRoot + "/root"}) {
        if (rootHome.empty()) continue;
        if (auto below = componentsBelowNormalised(path, rootHome);
            below && (below->empty() || (below->size() == 1 && isOneOf((*below)[0], homeStructureFolderNames)))) {
            return true;
        }
    }
    // The disk that holds the path, judged from its top as /Volumes/<name> is.
    std::string top;
    const auto points = places.sharedMountPoints();
    for (const auto& point : *points) {
        if (point.size() > top.size() && isAtOrBelow(path, point)) top = point;
    }
    if (top.empty()) return false;
    // Scratch disks: the temporary folders, and a disk mounted at or below the
    // cache or state folder (~/.cache on a tmpfs of its own). Their entries
    // are what the folder is for, not the shape of anything.
    auto temporary = places.temporaryFolders();
    const bool scratch =
        std::find(temporary.begin(), temporary.end(), top) != temporary.end() || isInFitScratchBase(top, base);
    if (scratch) return path == top;
    auto below = componentsBelowNormalised(path, top);
    if (!below) return false;
    const auto& parts = *below;
    switch (parts.size()) {
        case 0:
        case 1: return true;
        case 2: return isOneOf(parts[0], accountContainerNames) || parts[0] == "home";
        case 3: return (parts[0] == "Users" || parts[0] == "home") && isOneOf(parts[2], homeStructureFolderNames);
        default: return false;
    }
}

}  // namespace

std::optional<int> structuralPathDepth(std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    if (path.starts_with("/private") || path.starts_with("/System/Volumes")) return std::nullopt;
    const std::string_view rest = path.substr(1);
    if (rest.empty() || rest.ends_with('/')) return std::nullopt;
    int count = 0;
    for (std::size_t position = 0; position <= rest.size();) {
        std::size_t slash = rest.find('/', position);
        if (slash == std::string_view::npos) slash = rest.size();
        const std::string_view name = rest.substr(position, slash - position);
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        ++count;
        position = slash + 1;
    }
    return count;
}

std::string strippingFirmlink(std::string_view path) {
    constexpr std::string_view data = "/System/Volumes/Data";
    constexpr std::string_view volumes = "/System/Volumes";
    if (path.starts_with(data)) {
        std::string_view rest = path.substr(data.size());
        if (rest.empty()) return "/";
        if (rest.starts_with('/')) return std::string(rest);
    }
    if (path.starts_with(volumes)) {
        std::string_view rest = path.substr(volumes.size());
        if (rest.empty() || rest.starts_with('/')) return "/Volumes" + std::string(rest);
    }
    return std::string(path);
}

std::optional<std::vector<std::string>> componentsBelow(std::string_view path, std::string_view root) {
    return componentsBelowNormalised(strippingFirmlink(standardizePath(path)), strippingFirmlink(standardizePath(root)));
}

std::optional<std::string> mountedVolumeTop(std::string_view path) {
    auto below = componentsBelow(path, "/");
    if (!below || below->size() < 2 || (*below)[0] != "Volumes") return std::nullopt;
    return "/Volumes/" + (*below)[1];
}

bool isSystemOrAccountStructure(std::string_view path, std::string_view root) {
    return isSystemOrAccountStructure(path, root, Places::current());
}

bool isSystemOrAccountStructure(std::string_view path, std::string_view root, const Places& places) {
    // The door for a detector's finding or a user's choice.
    const std::string& home = places.home();
    const std::string standardRoot = standardizePath(root, home);
    const std::string standardPath = standardizePath(path, home);
    if (standardRoot != "/") return partRule(standardPath, standardRoot);
    return isStructureOfStandardPath(standardPath, places, baseHolding(places, standardPath));
}

bool isStructureOfStandardPath(std::string_view standardPath, const Places& places,
                               const std::optional<BaseHolding>& base) {
    if (partRule(standardPath, "/")) return true;
    std::string standard = strippingFirmlink(standardPath);
    if (standard.empty() || standard.front() != '/') return false;
    // Under a test system root the system's own names are judged as well.
    const std::string& systemRoot = places.systemRoot();
    if (!systemRoot.empty() && isAtOrBelow(standard, systemRoot)) {
        std::string system = standard.size() == systemRoot.size() ? "/" : standard.substr(systemRoot.size());
        if (judgeNormalisedPath(system, "/")) return true;
    }
    return linuxRule(standard, places, base);
}

}  // namespace vantry
