#include "developer/EditorChoices.h"

#include <algorithm>
#include <map>

namespace vantry::EditorChoices {

namespace {

bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
}

bool isEditor(const DesktopEntry& entry) {
    if (entry.noDisplay || entry.name.empty() || entry.name == "Vantry") return false;
    if (!std::all_of(entry.mimeTypes.begin(), entry.mimeTypes.end(), isWellFormedType)) return false;
    return std::any_of(entry.mimeTypes.begin(), entry.mimeTypes.end(), opensSourceText);
}

// Name -> the entry with the smallest desktop id that carries it.
std::map<std::string, const DesktopEntry*> byName(const std::vector<DesktopEntry>& entries) {
    std::map<std::string, const DesktopEntry*> chosen;
    for (const auto& entry : entries) {
        if (!isEditor(entry)) continue;
        auto [at, inserted] = chosen.emplace(entry.name, &entry);
        if (!inserted && entry.id < at->second->id) at->second = &entry;
    }
    return chosen;
}

}  // namespace

bool opensSourceText(const std::string& mimeType) {
    return mimeType == "text/plain" || (mimeType.starts_with("text/x-") && mimeType.size() > 7);
}

bool isWellFormedType(const std::string& mimeType) {
    const auto slash = mimeType.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == mimeType.size()) return false;
    if (mimeType.find('/', slash + 1) != std::string::npos) return false;
    return std::all_of(mimeType.begin(), mimeType.end(), [](char c) { return c == '/' || isTokenCharacter(c); });
}

std::vector<std::string> names(const std::vector<DesktopEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& [name, entry] : byName(entries)) result.push_back(name);
    return result;  // the map keeps plain text order
}

std::optional<DesktopEntry> resolve(const std::vector<DesktopEntry>& entries, const std::string& name) {
    auto chosen = byName(entries);
    auto found = chosen.find(name);
    if (found == chosen.end()) return std::nullopt;
    return *found->second;
}

std::vector<std::string> installedNames(const DesktopApplications::Folders& folders) {
    return names(DesktopApplications(folders).entries());
}

}  // namespace vantry::EditorChoices
