#include "developer/DotfileScanner.h"

#include "base/ByteUnits.h"
#include "files/DirectorySizer.h"
#include "platform/Places.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace vantry {

namespace {

constexpr int kActivityProbeLimit = 400;

const std::map<std::string, DotfileScanner::Owner, std::less<>>& ownerTable() {
    static const std::map<std::string, DotfileScanner::Owner, std::less<>> table{
        {".zshrc", {"Your shell (zsh)", true}},
        {".zprofile", {"Your shell (zsh)", true}},
        {".zshenv", {"Your shell (zsh)", true}},
        {".bashrc", {"Your shell (bash)", true}},
        {".bash_profile", {"Your shell (bash)", true}},
        {".profile", {"Your shell", true}},
        {".gitconfig", {"Git", true}},
        {".gitignore_global", {"Git", true}},
        {".git-credentials", {"Git", true}},
        {".ssh", {"SSH keys & config", true}},
        {".gnupg", {"GnuPG", true}},
        {".netrc", {"netrc", true}},
        {".npmrc", {"npm", true}},
        {".yarnrc", {"Yarn", true}},
        {".bunfig.toml", {"Bun", true}},
        {".npm", {"npm cache", false}},
        {".bun", {"Bun", false}},
        {".yarn", {"Yarn", false}},
        {".pnpm-store", {"pnpm store", false}},
        {".cargo", {"Rust (cargo)", false}},
        {".rustup", {"Rust (rustup)", false}},
        {".gradle", {"Gradle", false}},
        {".m2", {"Maven", false}},
        {".cocoapods", {"CocoaPods", false}},
        {".nvm", {"nvm (Node versions)", false}},
        {".pyenv", {"pyenv", false}},
        {".rbenv", {"rbenv", false}},
        {".gem", {"Ruby gems", false}},
        {".android", {"Android SDK", false}},
        {".expo", {"Expo", false}},
        {".docker", {"Docker", false}},
        {".kube", {"Kubernetes", true}},
        {".aws", {"AWS CLI", true}},
        {".vscode", {"VS Code", true}},
        {".cursor", {"Cursor", true}},
        {".cursor-tutor", {"Cursor tutorial (leftover)", false}},
        {".vim", {"Vim", true}},
        {".viminfo", {"Vim", false}},
        {".claude", {"Claude", true}},
        {".claude.json", {"Claude", true}},
        {".grok", {"Grok", false}},
        {".copilot", {"GitHub Copilot", false}},
        {".degit", {"degit (leftover)", false}},
        {".cache", {"Generic cache", false}},
        {".DS_Store", {"Files metadata", false}},
        {".ipython", {"IPython", false}},
        {".emulator_console_auth_token", {"Android emulator (leftover)", false}},
    };
    return table;
}

std::optional<Date> dateOf(const struct timespec& stamp) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(stamp.tv_sec) +
                                                           std::chrono::nanoseconds(stamp.tv_nsec)));
}

// The names of a folder's own entries in listing order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> listNames(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string spelledFromHome(const std::string& path, const std::string& home) {
    if (!home.empty() && path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

DotfileEntry inspect(const std::string& path, std::string name, DotfileScanner::Owner owner, std::stop_token stop) {
    DotfileEntry entry;
    entry.id = path;
    entry.path = path;
    entry.name = std::move(name);
    entry.owner = std::move(owner.owner);
    entry.isConfig = owner.isConfig;
    // A link to a folder counts as a folder; its date is the target's.
    struct stat facts {};
    if (::stat(path.c_str(), &facts) == 0) {
        entry.isDir = S_ISDIR(facts.st_mode);
        entry.lastModified = dateOf(facts.st_mtim);
    }
    entry.lastActive = DotfileScanner::newestActivity(path, entry.isDir, entry.lastModified);
    if (!stop.stop_requested()) {
        auto reach = DirectorySizer::reach(path, ScanScope::current(), ScanBeacon::currentHand(), nullptr, stop);
        if (reach) entry.sizeGB = static_cast<double>(reach->bytes) / kBytesPerGB;
    }
    return entry;
}

}  // namespace

DotfileScanner::Owner DotfileScanner::classify(std::string_view name) {
    if (auto row = ownerTable().find(name); row != ownerTable().end()) return row->second;
    std::string rest(name.starts_with('.') ? name.substr(1) : name);
    Owner owner;
    owner.owner = rest;
    if (!owner.owner.empty()) owner.owner[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    std::string lower = rest;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array kDataWords{"cache", "store", "tmp", "log", "token", "history"};
    owner.isConfig = std::none_of(kDataWords.begin(), kDataWords.end(),
                                  [&](const char* word) { return lower.find(word) != std::string::npos; });
    return owner;
}

std::optional<Date> DotfileScanner::newestActivity(const std::string& path, bool isDir, std::optional<Date> own) {
    if (!isDir) return own;
    auto names = listNames(path);
    if (!names) return own;
    std::optional<Date> newest = own;
    const std::size_t probed = std::min<std::size_t>(names->size(), kActivityProbeLimit);
    for (std::size_t index = 0; index < probed; ++index) {
        struct stat facts {};
        if (::lstat(joined(path, (*names)[index]).c_str(), &facts) != 0) continue;
        const auto date = dateOf(facts.st_mtim);
        if (!newest || *date > *newest) newest = date;
    }
    return newest;
}

std::vector<DotfileEntry> DotfileScanner::scan(const std::string& home, const std::vector<std::string>& configFolders,
                                               std::stop_token stop) {
    std::vector<DotfileEntry> entries;
    std::vector<std::string> leftOut{".CFUserTextEncoding", ".localized", ".Trash"};
    for (const auto& folder : configFolders) {
        if (folder.starts_with(home + "/") && folder.find('/', home.size() + 1) == std::string::npos)
            leftOut.push_back(folder.substr(home.size() + 1));
    }
    if (auto names = home.empty() ? std::nullopt : listNames(home)) {
        for (const auto& name : *names) {
            if (!name.starts_with('.') || std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
            entries.push_back(inspect(joined(home, name), name, classify(name), stop));
        }
    }
    for (const auto& folder : configFolders) {
        auto names = listNames(folder);
        if (!names) continue;
        const std::string ownerPrefix = spelledFromHome(folder, home) + "/";
        for (const auto& name : *names) {
            if (name.starts_with('.')) continue;
            entries.push_back(inspect(joined(folder, name), name, {ownerPrefix + name, true}, stop));
        }
    }
    const Date now = std::chrono::system_clock::now();
    std::stable_sort(entries.begin(), entries.end(), [now](const DotfileEntry& a, const DotfileEntry& b) {
        if (a.sizeGB != b.sizeGB) return a.sizeGB > b.sizeGB;
        return a.daysSinceActive(now) > b.daysSinceActive(now);
    });
    return entries;
}

std::vector<std::string> DotfileScanner::configFolders(const Places& places) {
    std::vector<std::string> folders{joined(places.home(), ".config")};
    const std::string& config = places.readingBase(BaseFolder::config);
    if (config != folders.front()) folders.push_back(config);
    return folders;
}

}  // namespace vantry
