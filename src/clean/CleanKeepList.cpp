#include "clean/CleanKeepList.h"

#include <nlohmann/json.hpp>

namespace vantry {

std::string trimTrailingSlashes(std::string_view path) {
    while (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

CleanKeepList CleanKeepList::withPaths(const std::set<std::string>& paths) {
    CleanKeepList list;
    for (const auto& path : paths) list.paths.insert(trimTrailingSlashes(path));
    return list;
}

CleanKeepList::Insertion CleanKeepList::insert(std::string_view path) {
    std::string trimmed = trimTrailingSlashes(path);
    if (trimmed.size() < 2 || trimmed.front() != '/') return Insertion::notAnAbsolutePath;
    if (paths.contains(trimmed)) return Insertion::alreadyKept;
    if (paths.size() >= kCapacity) return Insertion::full;
    paths.insert(std::move(trimmed));
    return Insertion::kept;
}

bool CleanKeepList::remove(std::string_view path) { return paths.erase(trimTrailingSlashes(path)) > 0; }

bool CleanKeepList::contains(std::string_view path) const {
    const std::string trimmed = trimTrailingSlashes(path);
    if (paths.contains(trimmed)) return true;
    for (const auto& kept : paths) {
        if (trimmed.size() > kept.size() && trimmed.starts_with(kept) && trimmed[kept.size()] == '/') return true;
    }
    return false;
}

bool CleanKeepList::guards(std::string_view path) const {
    if (contains(path)) return true;
    std::string below = trimTrailingSlashes(path);
    if (below != "/") below += '/';
    // Entries below the path sort right after its own spelling with a slash.
    auto next = paths.lower_bound(below);
    return next != paths.end() && next->starts_with(below);
}

nlohmann::json CleanKeepList::toJSON() const { return nlohmann::json{{"paths", paths}}; }

std::expected<CleanKeepList, std::string> CleanKeepList::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return std::unexpected("the stored value is not an object");
    auto found = json.find("paths");
    if (found == json.end()) return std::unexpected("the key \"paths\" is missing");
    if (!found->is_array()) return std::unexpected("\"paths\" is not an array");
    CleanKeepList list;
    for (const auto& element : *found) {
        if (!element.is_string()) return std::unexpected("a kept path is not a string");
        list.paths.insert(element.get<std::string>());
    }
    return list;
}

std::string keepListFullMessage() {
    return "Vantry keeps at most 2,000 items. Offer some kept items again to make room, then keep this one.";
}

}  // namespace vantry
