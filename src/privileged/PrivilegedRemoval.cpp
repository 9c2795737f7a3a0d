#include "privileged/PrivilegedRemoval.h"

#include "privileged/PrivilegedPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <set>

namespace vantry::PrivilegedRemoval {

namespace P = PrivilegedPath;

namespace {

bool isSymlink(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    return info && S_ISLNK(info->st_mode);
}

bool isDirectory(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    return info && S_ISDIR(info->st_mode);
}

template <class List>
bool strictlyBelowAny(std::string_view path, const List& list) {
    return std::any_of(list.begin(), list.end(), [&](auto root) { return P::isStrictlyBelow(path, root); });
}

// The longest root of the list the path is strictly below; the earlier one on
// equal lengths.
template <class List>
std::optional<std::string> longestRoot(std::string_view path, const List& list) {
    std::optional<std::string_view> best;
    for (auto root : list) {
        if (!P::isStrictlyBelow(path, root)) continue;
        if (!best || root.size() > best->size()) best = root;
    }
    if (!best) return std::nullopt;
    return std::string(*best);
}

bool isHomeApplicationsFolder(std::string_view folder) {
    auto parts = P::components(folder);
    return parts.size() == 4 && parts[0] == "/" && parts[1] == "Users" && parts[3] == "Applications";
}

bool isHomeLibraryItem(const std::vector<std::string>& parts) {
    return parts.size() >= 6 && parts[1] == "Users" && parts[3] == "Library";
}

bool isUserTrashItem(const std::vector<std::string>& parts) {
    return parts.size() >= 5 && parts[1] == "Users" && parts[3] == ".Trash";
}

bool isVolumeTrashItem(std::string_view path) {
    auto root = volumeTrashRoot(path);
    return root && P::isStrictlyBelow(path, *root);
}

bool passesTargetRule(std::string_view path, Target target) {
    switch (target) {
        case Target::appBundle: {
            if (!path.ends_with(".app") || !isDirectory(path)) return false;
            std::string parent = P::deletingLastComponent(path);
            return std::find(kApplicationFolders.begin(), kApplicationFolders.end(), parent) !=
                       kApplicationFolders.end() ||
                   isHomeApplicationsFolder(parent);
        }
        case Target::supportFile:
            return strictlyBelowAny(path, kSupportRoots) || isHomeLibraryItem(P::components(path));
        case Target::systemCache:
            return strictlyBelowAny(path, kSystemCacheRoots);
        case Target::systemLogs:
            return !isLivePowerLog(path) && !isKeptSystemLog(path) && strictlyBelowAny(path, kSystemLogRoots);
        case Target::gpuShaderCaches:
            return P::isStrictlyBelow(path, "/var/folders") && isRemovableShaderCache(path);
        case Target::rosettaCaches:
            return strictlyBelowAny(path, kRosettaCacheRoots);
        case Target::trashItem:
            return isUserTrashItem(P::components(path)) || isVolumeTrashItem(path);
    }
    return false;
}

bool passesOwnership(std::string_view path, uid_t uid) {
    auto outcome = ownershipAnchor(path);
    if (std::holds_alternative<Unscoped>(outcome)) return true;
    if (std::holds_alternative<TooShallow>(outcome)) return false;
    auto owner = directoryOwner(std::get<Anchored>(outcome).anchor);
    return owner && *owner == uid;
}

}  // namespace

const std::array<OwnershipScope, 2>& ownershipScopes() {
    static const std::array<OwnershipScope, 2> scopes{OwnershipScope{"/Users", 3}, OwnershipScope{"/var/folders", 5}};
    return scopes;
}

std::vector<std::string_view> roots(Target target) {
    switch (target) {
        case Target::appBundle: return {kApplicationFolders.begin(), kApplicationFolders.end()};
        case Target::supportFile: return {kSupportRoots.begin(), kSupportRoots.end()};
        case Target::systemCache: return {kSystemCacheRoots.begin(), kSystemCacheRoots.end()};
        case Target::systemLogs: return {kSystemLogRoots.begin(), kSystemLogRoots.end()};
        case Target::gpuShaderCaches: return {kGPUShaderCacheRoots.begin(), kGPUShaderCacheRoots.end()};
        case Target::rosettaCaches: return {kRosettaCacheRoots.begin(), kRosettaCacheRoots.end()};
        case Target::trashItem: return {};
    }
    return {};
}

bool hasValidShape(std::string_view path) { return P::isStandardForm(path); }

bool hasSymlinkedAncestor(std::string_view path) {
    auto parts = P::components(path);
    if (parts.size() < 3 || parts.front() != "/") return false;
    std::string prefix;
    for (std::size_t index = 1; index + 1 < parts.size(); ++index) {
        prefix += "/" + parts[index];
        if (P::isSystemLink(prefix)) continue;
        if (isSymlink(prefix)) return true;
    }
    return false;
}

bool isAllowedPath(std::string_view path, Target target) {
    if (!hasValidShape(path)) return false;
    if (isSymlink(path)) return false;
    if (hasSymlinkedAncestor(path)) return false;
    return passesTargetRule(path, target);
}

AnchorOutcome ownershipAnchor(std::string_view path) {
    std::string p = P::droppingPrivatePrefix(path);
    if (auto trash = volumeTrashRoot(p)) return Anchored{*trash, p != *trash};
    const OwnershipScope* scope = nullptr;
    for (const auto& candidate : ownershipScopes()) {
        if (P::isAtOrBelow(p, candidate.root)) {
            scope = &candidate;
            break;
        }
    }
    if (!scope) return Unscoped{};
    auto parts = P::components(p);
    auto count = static_cast<int>(parts.size());
    if (count < scope->containerComponents) return TooShallow{};
    std::string anchor;
    for (int index = 1; index < scope->containerComponents; ++index) anchor += "/" + parts[index];
    return Anchored{anchor, count != scope->containerComponents};
}

std::optional<uid_t> directoryOwner(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    if (!info || !S_ISDIR(info->st_mode)) return std::nullopt;
    return info->st_uid;
}

bool isAllowed(std::string_view path, Target target, std::optional<uid_t> uid) {
    if (!isAllowedPath(path, target)) return false;
    return !uid || passesOwnership(path, *uid);
}

Verdict screen(const std::vector<std::string>& paths, Target target, std::optional<uid_t> uid) {
    Verdict verdict;
    std::set<std::string_view> seen;
    for (const auto& path : paths) {
        if (!seen.insert(path).second) continue;
        (isAllowed(path, target, uid) ? verdict.allowed : verdict.refused).push_back(path);
    }
    return verdict;
}

Resolution resolutionCheck(std::string_view path, Target target, std::optional<uid_t> uid) {
    if (!isAllowed(path, target, uid)) return Resolution::refused;
    auto resolved = P::resolveSystemPath(path);
    if (!resolved) return resolved.error() == ENOENT ? Resolution::gone : Resolution::refused;
    std::string withoutPrivate = resolved->starts_with("/private") ? resolved->substr(8) : *resolved;
    for (const auto& candidate : {*resolved, withoutPrivate}) {
        if (isAllowed(candidate, target, uid)) return Resolution::allowed;
    }
    return Resolution::refused;
}

bool isAllowedAfterResolution(std::string_view path, Target target, std::optional<uid_t> uid) {
    return resolutionCheck(path, target, uid) == Resolution::allowed;
}

std::optional<std::string> constantRoot(std::string_view path, Target target) {
    switch (target) {
        case Target::appBundle: {
            std::string parent = P::deletingLastComponent(path);
            bool inFolder =
                std::find(kApplicationFolders.begin(), kApplicationFolders.end(), parent) != kApplicationFolders.end();
            if (inFolder) return parent;
            if (isHomeApplicationsFolder(parent)) return std::string("/Users");
            return std::nullopt;
        }
        case Target::supportFile:
            if (auto root = longestRoot(path, kSupportRoots)) return root;
            if (isHomeLibraryItem(P::components(path))) return std::string("/Users");
            return std::nullopt;
        case Target::systemCache: return longestRoot(path, kSystemCacheRoots);
        case Target::systemLogs: return longestRoot(path, kSystemLogRoots);
        case Target::gpuShaderCaches: return longestRoot(path, kGPUShaderCacheRoots);
        case Target::rosettaCaches: return longestRoot(path, kRosettaCacheRoots);
        case Target::trashItem:
            if (isVolumeTrashItem(path)) return std::string("/Volumes");
            if (isUserTrashItem(P::components(path))) return std::string("/Users");
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> allowedRoot(std::string_view path, Target target, std::optional<uid_t> uid) {
    if (!isAllowed(path, target, uid)) return std::nullopt;
    return constantRoot(path, target);
}

bool isMeasurable(std::string_view path) {
    if (!hasValidShape(path) || isSymlink(path) || hasSymlinkedAncestor(path)) return false;
    return std::any_of(kMeasurementRoots.begin(), kMeasurementRoots.end(),
                       [&](auto root) { return P::isAtOrBelow(path, root); });
}

bool isMeasurementAllowed(std::string_view path, uid_t uid) {
    if (!isMeasurable(path)) return false;
    // A scope root or an intermediate level would total other users' data.
    return passesOwnership(path, uid);
}

std::optional<std::string> volumeTrashRoot(std::string_view path) {
    auto parts = P::components(path);
    if (parts.size() < 5 || parts[0] != "/" || parts[1] != "Volumes" || parts[3] != ".Trashes") return std::nullopt;
    const auto& digits = parts[4];
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return "/" + parts[1] + "/" + parts[2] + "/" + parts[3] + "/" + parts[4];
}

bool isLivePowerLog(std::string_view path) {
    std::string p = P::lowercased(P::droppingPrivatePrefix(path));
    std::string live = P::lowercased(kLivePowerLog);
    return p == live || p == live + "-wal" || p == live + "-shm" || live.starts_with(p + "/");
}

bool isRemovableShaderCache(std::string_view path) {
    auto parts = P::components(path);
    if (parts.size() < 7 || parts[0] != "/" || parts[1] != "var" || parts[2] != "folders" || parts[5] != "C") {
        return false;
    }
    bool named = std::any_of(parts.begin() + 6, parts.end(), [](const std::string& part) {
        return std::find(kGPUCacheFolderNames.begin(), kGPUCacheFolderNames.end(), part) != kGPUCacheFolderNames.end();
    });
    if (!named) return false;
    return std::none_of(parts.begin(), parts.end(), [](const std::string& part) { return namesSecurityAgent(part); });
}

bool isKeptSystemLog(std::string_view path) {
    std::string p = P::droppingPrivatePrefix(path);
    for (auto folder : kKeptLogFolders) {
        if (P::isAtOrBelow(p, folder)) return true;
    }
    return std::find(kKeptLogFiles.begin(), kKeptLogFiles.end(), p) != kKeptLogFiles.end();
}

bool namesSecurityAgent(std::string_view text) {
    std::string lower = P::lowercased(text);
    return std::any_of(kSecurityAgentPrefixes.begin(), kSecurityAgentPrefixes.end(),
                       [&](auto prefix) { return lower.starts_with(prefix); });
}

void to_json(nlohmann::json& json, const Measurement& value) {
    json = nlohmann::json{{"path", value.path},
                          {"bytes", value.bytes},
                          {"fileCount", value.fileCount},
                          {"refused", value.refused}};
}

void from_json(const nlohmann::json& json, Measurement& value) {
    value.path = json.at("path").get<std::string>();
    value.bytes = json.at("bytes").get<std::int64_t>();
    value.fileCount = json.at("fileCount").get<std::int64_t>();
    value.refused = json.at("refused").get<bool>();
}

}  // namespace vantry::PrivilegedRemoval
