/*
 * Picks out the desktop entries that can edit source text and turns an editor's name into an entry
 * or a command line. The listing and resolving functions go through the same filter and the same
 * name-to-entry map, so a name that `names` offers resolves against the same entries. The
 * session's entries are filtered once and kept for the rest of the run. `lineCommand` works apart
 * from them, from a fixed table and a lookup its caller supplies.
 */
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
    // One malformed type rejects the whole entry, even beside a good "text/plain". An entry
    // without types passes this test, as `all_of` holds for an empty list, but then fails the
    // `any_of` below.
    if (!std::all_of(entry.mimeTypes.begin(), entry.mimeTypes.end(), isWellFormedType)) return false;
    return std::any_of(entry.mimeTypes.begin(), entry.mimeTypes.end(), opensSourceText);
}

// Name -> the entry with the smallest desktop id that carries it.
std::map<std::string, const DesktopEntry*> byName(const std::vector<DesktopEntry>& entries) {
    // The pointers lead into the caller's `entries`, so the map must not outlive that vector or a
    // change to it. `resolve` therefore returns a copy.
    std::map<std::string, const DesktopEntry*> chosen;
    for (const auto& entry : entries) {
        if (!isEditor(entry)) continue;
        auto [at, inserted] = chosen.emplace(entry.name, &entry);
        // A later entry takes over only with a smaller id, so the outcome does not depend on the
        // order of the input: "b.desktop" then "a.desktop" ends at "a.desktop", and so does the
        // reverse.
        if (!inserted && entry.id < at->second->id) at->second = &entry;
    }
    return chosen;
}

}  // namespace

bool opensSourceText(const std::string& mimeType) {
    // "text/x-" is itself 7 characters long, so the size test asks for at least one more:
    // "text/x-c" passes, the bare prefix does not.
    return mimeType == "text/plain" || mimeType == "application/x-shellscript" ||
           (mimeType.starts_with("text/x-") && mimeType.size() > 7);
}

bool isWellFormedType(const std::string& mimeType) {
    const auto slash = mimeType.find('/');
    // Both halves must be non-empty: "/plain" and "text/" fail here, and "text/x/y" fails on its
    // second slash below.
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

const std::vector<DesktopEntry>& installedEntries() {
    // Filled on the first call, so an editor installed later appears only after a restart. Entries
    // sharing a name all stay in the list; `names` and `resolve` choose among them.
    static const std::vector<DesktopEntry> entries = [] {
        std::vector<DesktopEntry> editors;
        for (auto& entry : DesktopApplications(DesktopApplications::Folders::current().withPackageExports()).entries()) {
            if (isEditor(entry)) editors.push_back(std::move(entry));
        }
        return editors;
    }();
    return entries;
}

std::vector<std::string> installedEditors() { return names(installedEntries()); }

std::optional<std::vector<std::string>> lineCommand(const std::string& editor, const std::string& path, long line,
                                                    const std::function<std::string(std::string_view)>& find) {
    struct Tool {
        std::string_view editor;
        std::vector<std::string_view> programs;  // the first found is used
        bool goToFlag;
    };
    static const std::vector<Tool> kTools{
        {"Visual Studio Code", {"code"}, true}, {"Cursor", {"cursor"}, true},     {"Windsurf", {"windsurf"}, true},
        {"Zed", {"zed", "zeditor"}, false},      {"Sublime Text", {"subl"}, false},
    };
    const auto tool = std::find_if(kTools.begin(), kTools.end(), [&](const Tool& t) { return t.editor == editor; });
    if (tool == kTools.end()) return std::nullopt;
    for (std::string_view name : tool->programs) {
        std::string program = find(name);
        // An empty answer moves on to the next program, so "zeditor" is asked for only when "zed"
        // is absent.
        if (program.empty()) continue;
        std::vector<std::string> command{std::move(program)};
        if (tool->goToFlag) command.emplace_back("-g");
        // Path and line form one argument: "/etc/hosts" and 12 give "/etc/hosts:12", with "-g" as
        // a separate argument before it where the tool needs it.
        command.push_back(path + ":" + std::to_string(line));
        return command;
    }
    return std::nullopt;
}

}  // namespace vantry::EditorChoices
