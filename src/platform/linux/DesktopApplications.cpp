#include "platform/DesktopApplications.h"
#include "base/Text.h"
#include "platform/KeyFile.h"
#include "platform/PackageFolders.h"

#include "platform/PlaceFitness.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {

namespace {

std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> items;
    std::string current;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char c = text[index];
        if (c == '\\' && index + 1 < text.size() && text[index + 1] == separator) {
            current.push_back(separator);
            ++index;
        } else if (c == separator) {
            if (!current.empty()) items.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) items.push_back(current);
    return items;
}

std::vector<std::string> pathList(const char* variable, const std::vector<std::string>& fallback) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return fallback;
    std::vector<std::string> folders;
    for (auto& folder : splitList(value, ':')) {
        if (folder.starts_with('/')) folders.push_back(folder);
    }
    return folders.empty() ? fallback : folders;
}

std::string localisedName(const std::map<std::string, std::string>& values, const std::string& language) {
    if (!language.empty()) {
        std::string base = language.substr(0, language.find_first_of(".@"));
        for (const auto& key : {"Name[" + base + "]", "Name[" + base.substr(0, base.find('_')) + "]"}) {
            if (auto found = values.find(key); found != values.end()) return unescapeValue(found->second);
        }
    }
    auto plain = values.find("Name");
    return plain == values.end() ? std::string() : unescapeValue(plain->second);
}

}  // namespace

DesktopApplications::Folders DesktopApplications::Folders::current() {
    Folders folders;
    folders.configHome = readingBaseNow(BaseFolder::config);
    folders.configDirs = pathList("XDG_CONFIG_DIRS", {"/etc/xdg"});
    folders.dataHome = readingBaseNow(BaseFolder::data);
    folders.dataDirs = pathList("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
        for (auto name : splitList(desktops, ':')) {
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            folders.desktopNames.push_back(name);
        }
    }
    if (const char* path = std::getenv("PATH")) folders.searchPath = path;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            folders.language = value;
            break;
        }
    }
    return folders;
}

DesktopApplications::Folders DesktopApplications::Folders::withPackageExports() const {
    Folders folders = *this;
    auto has = [&](const std::string& folder) {
        return std::find(folders.dataDirs.begin(), folders.dataDirs.end(), folder) != folders.dataDirs.end();
    };
    // Where flatpak's and snapd's profile scripts put them: flatpak first,
    // snap last. The system's are reached through the system root.
    const std::string root = SystemRoot::root();
    std::vector<std::string> flatpak;
    for (const std::string& folder :
         {folders.dataHome + "/flatpak/exports/share", flatpakSystemFolder(root) + "/exports/share"}) {
        if (!has(folder)) flatpak.push_back(folder);
    }
    folders.dataDirs.insert(folders.dataDirs.begin(), flatpak.begin(), flatpak.end());
    if (const std::string snap = snapdStateFolder(root) + "/desktop"; !has(snap)) folders.dataDirs.push_back(snap);
    return folders;
}

DesktopApplications::DesktopApplications(Folders folders) : folders_(std::move(folders)) {
    // The association lists, most preferred first.
    std::vector<std::string> listFolders{folders_.configHome};
    listFolders.insert(listFolders.end(), folders_.configDirs.begin(), folders_.configDirs.end());
    std::vector<std::string> applicationFolders{folders_.dataHome + "/applications"};
    for (const auto& folder : folders_.dataDirs) applicationFolders.push_back(folder + "/applications");
    listFolders.insert(listFolders.end(), applicationFolders.begin(), applicationFolders.end());
    for (const auto& folder : listFolders) {
        std::vector<std::string> names;
        for (const auto& desktop : folders_.desktopNames) names.push_back(desktop + "-mimeapps.list");
        names.push_back("mimeapps.list");
        for (const auto& name : names) {
            auto file = readKeyFile(folder + "/" + name);
            if (!file) continue;
            Associations associations;
            auto fill = [&](const char* group, std::map<std::string, std::vector<std::string>>& into) {
                if (auto found = file->find(group); found != file->end()) {
                    for (const auto& [type, ids] : found->second) into[type] = splitList(ids, ';');
                }
            };
            fill("Default Applications", associations.defaults);
            fill("Added Associations", associations.added);
            fill("Removed Associations", associations.removed);
            lists_.push_back(std::move(associations));
        }
    }

    // Installed entries: the first folder that has an id wins it.
    for (const auto& folder : applicationFolders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() == ".desktop") files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string relative = std::filesystem::relative(file, folder).string();
            std::replace(relative.begin(), relative.end(), '/', '-');
            if (byId_.contains(relative)) continue;
            auto read = readEntry(file.string(), relative, folders_.language);
            if (!read) continue;
            byId_[relative] = entries_.size();  // a hidden entry still masks the id below it
            if (read->value("Type") != "Application" || read->value("Hidden") == "true" ||
                !tryExecFound(unescapeValue(read->value("TryExec")), folders_.searchPath)) {
                entries_.push_back({});
                continue;
            }
            entries_.push_back(std::move(*read));
        }
    }
}

bool DesktopApplications::isShownIn(const DesktopEntry& entry, const std::vector<std::string>& desktopNames) {
    auto namesAny = [&](const std::string& key) {
        for (auto listed : splitList(entry.value(key), ';')) {
            std::transform(listed.begin(), listed.end(), listed.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            for (auto current : desktopNames) {
                std::transform(current.begin(), current.end(), current.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                if (listed == current) return true;
            }
        }
        return false;
    };
    if (!trimmed(entry.value("OnlyShowIn")).empty() && !namesAny("OnlyShowIn")) return false;
    return !namesAny("NotShowIn");
}

bool DesktopApplications::isShownHere(const DesktopEntry& entry) const {
    return isShownIn(entry, folders_.desktopNames);
}

bool DesktopApplications::tryExecFound(const std::string& tryExec, const std::string& searchPath) {
    const std::string program = trimmed(tryExec);
    if (program.empty()) return true;
    auto isProgram = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.starts_with('/')) return isProgram(program);
    if (program.find('/') != std::string::npos) return false;
    const char* processPath = std::getenv("PATH");
    const std::string folders = searchPath.empty() ? std::string(processPath ? processPath : "") : searchPath;
    for (const auto& folder : splitList(folders, ':')) {
        if (folder.starts_with('/') && isProgram(folder + "/" + program)) return true;
    }
    return false;
}

std::string DesktopEntry::value(const std::string& key) const {
    auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

std::optional<DesktopEntry> DesktopApplications::readEntry(const std::string& path, const std::string& desktopId,
                                                           const std::string& language) {
    auto file = readKeyFile(path);
    if (!file) return std::nullopt;
    auto group = file->find("Desktop Entry");
    if (group == file->end()) return std::nullopt;
    DesktopEntry entry;
    entry.id = desktopId;
    entry.path = path;
    entry.keys = std::move(group->second);
    entry.name = localisedName(entry.keys, language);
    entry.mimeTypes = splitList(entry.value("MimeType"), ';');
    entry.icon = entry.value("Icon");
    entry.exec = unescapeValue(entry.value("Exec"));
    entry.noDisplay = entry.value("NoDisplay") == "true";
    return entry;
}

std::vector<std::string> DesktopApplications::execArguments(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t index = 0; index < exec.size(); ++index) {
        const char c = exec[index];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            for (++index; index < exec.size() && exec[index] != '"'; ++index) {
                if (exec[index] == '\\' && index + 1 < exec.size()) ++index;
                word.push_back(exec[index]);
            }
        } else {
            inWord = true;
            word.push_back(c);
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string DesktopApplications::execProgram(const std::string& exec) {
    auto words = execArguments(exec);
    return words.empty() ? std::string() : std::move(words.front());
}

std::vector<std::string> DesktopApplications::launchArguments(const DesktopEntry& entry, const std::string& file) {
    std::vector<std::string> filled;
    for (const auto& word : execArguments(entry.exec)) {
        if (word == "%i") {
            if (!entry.icon.empty()) filled.insert(filled.end(), {"--icon", entry.icon});
            continue;
        }
        // A word that is only a code with nothing to put in goes away whole.
        if (word.size() == 2 && word[0] == '%' && std::string_view("fFuUck%").find(word[1]) == std::string_view::npos)
            continue;
        std::string out;
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (word[at] != '%' || at + 1 == word.size()) {
                out += word[at];
                continue;
            }
            switch (word[++at]) {
                case 'f': case 'F': case 'u': case 'U': out += file; break;
                case 'c': out += entry.name; break;
                case 'k': out += entry.path; break;
                case '%': out += '%'; break;
                default: break;
            }
        }
        filled.push_back(std::move(out));
    }
    return filled;
}

std::vector<DesktopEntry> DesktopApplications::entries() const {
    std::vector<DesktopEntry> installed;
    for (const auto& candidate : entries_) {
        if (!candidate.id.empty()) installed.push_back(candidate);
    }
    return installed;
}

std::optional<DesktopEntry> DesktopApplications::entry(const std::string& desktopId) const {
    auto found = byId_.find(desktopId);
    if (found == byId_.end() || entries_[found->second].id.empty()) return std::nullopt;
    return entries_[found->second];
}

std::optional<DesktopEntry> DesktopApplications::entryAt(const std::string& path) const {
    for (const auto& candidate : entries_) {
        if (!candidate.id.empty() && candidate.path == path) return candidate;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopApplications::defaultFor(const std::vector<std::string>& mimeTypes) const {
    for (const auto& type : mimeTypes) {
        for (const auto& list : lists_) {
            auto found = list.defaults.find(type);
            if (found == list.defaults.end()) continue;
            for (const auto& id : found->second) {
                if (auto installed = entry(id)) return installed;
            }
        }
    }
    for (const auto& type : mimeTypes) {
        std::set<std::string> removed;
        for (const auto& list : lists_) {
            if (auto found = list.removed.find(type); found != list.removed.end()) {
                removed.insert(found->second.begin(), found->second.end());
            }
        }
        for (const auto& list : lists_) {
            auto found = list.added.find(type);
            if (found == list.added.end()) continue;
            for (const auto& id : found->second) {
                if (removed.contains(id)) continue;
                if (auto installed = entry(id)) return installed;
            }
        }
        for (const auto& candidate : entries_) {
            if (candidate.id.empty() || removed.contains(candidate.id)) continue;
            if (std::find(candidate.mimeTypes.begin(), candidate.mimeTypes.end(), type) != candidate.mimeTypes.end()) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

}  // namespace vantry
