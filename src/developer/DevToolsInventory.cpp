#include "developer/DevToolsInventory.h"

#include "base/CountWording.h"
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace vantry {

namespace {

constexpr double kThresholdGB = 0.02;
constexpr int kDatedEntries = 200;

std::optional<Date> modificationOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return Date(std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

struct Scan {
    const std::string& home;
    const MeasureGB& measure;
    std::vector<DevToolEntry> entries;

    std::string expanded(const std::string& path) const { return path.starts_with('~') ? home + path.substr(1) : path; }

    // The root measured and, when large enough, appended.
    void add(DevToolEntry entry, const std::string& root) {
        if (!DevToolsFolders::exists(root)) return;
        entry.sizeGB = measure(root);
        if (entry.sizeGB < kThresholdGB) return;
        entry.lastUsed = DevToolsFolders::newestVisibleModification(root);
        entry.revealPath = root;
        entries.push_back(std::move(entry));
    }
};

DevToolEntry made(const char* id, const char* name, const char* symbol, std::string detail,
                  std::optional<std::string> command) {
    DevToolEntry entry;
    entry.id = id;
    entry.name = name;
    entry.symbol = symbol;
    entry.detail = std::move(detail);
    entry.command = std::move(command);
    return entry;
}

}  // namespace

namespace DevToolsFolders {

int visibleEntryCount(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return 0;
    int count = 0;
    while (dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] != '.') ++count;
    }
    return count;
}

std::optional<Date> newestVisibleModification(const std::string& folder) {
    std::optional<Date> newest = modificationOf(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return newest;
    int seen = 0;
    while (dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (++seen > kDatedEntries) break;
        if (name.starts_with('.')) continue;
        if (auto date = modificationOf(folder + "/" + name); date && (!newest || *date > *newest)) newest = date;
    }
    return newest;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || ::lstat(path.c_str(), &info) == 0;
}

}  // namespace DevToolsFolders

std::vector<DevToolEntry> scanDevTools(const std::string& home, const std::string& systemRoot,
                                       const std::vector<std::string>& homebrewPrefixes, const MeasureGB& measure) {
    Scan scan{home, measure, {}};
    struct Manager {
        const char* id;
        const char* name;
        const char* symbol;
        const char* marker;
        const char* root;
        const char* counted;
        const char* command;
    };
    static constexpr Manager kManagers[] = {
        {"nvm", "Node (nvm)", "shippingbox", "~/.nvm/versions/node", "~/.nvm", " versions installed", "nvm ls"},
        {"pyenv", "Python (pyenv)", "chevron.left.forwardslash.chevron.right", "~/.pyenv/versions", "~/.pyenv",
         " versions installed", "pyenv versions"},
        {"rbenv", "Ruby (rbenv)", "diamond", "~/.rbenv/versions", "~/.rbenv", " versions installed", "rbenv versions"},
        {"rustup", "Rust (rustup)", "gearshape.2", "~/.rustup/toolchains", "~/.rustup", " toolchains",
         "rustup toolchain list"},
    };
    for (const auto& manager : kManagers) {
        const std::string marker = scan.expanded(manager.marker);
        if (!DevToolsFolders::exists(marker)) continue;
        const std::string detail = std::to_string(DevToolsFolders::visibleEntryCount(marker)) + manager.counted;
        scan.add(made(manager.id, manager.name, manager.symbol, detail, manager.command), scan.expanded(manager.root));
    }

    // Only the first conda root present is looked at, however small it is.
    for (const char* candidate : {"~/miniconda3", "~/anaconda3", "~/miniforge3"}) {
        const std::string root = scan.expanded(candidate);
        if (!DevToolsFolders::exists(root)) continue;
        const std::string envs = root + "/envs";
        const int count = DevToolsFolders::exists(envs) ? DevToolsFolders::visibleEntryCount(envs) : 0;
        scan.add(made("conda", "Conda", "cube.transparent",
                      formatCountMessage("{count, plural, one {# env} other {# envs}}", count), "conda env list"),
                 root);
        break;
    }

    std::vector<std::string> prefixes = homebrewPrefixes;
    prefixes.push_back(systemRoot + "/usr/local/Homebrew");
    for (const auto& prefix : prefixes) {
        if (!DevToolsFolders::exists(prefix)) continue;
        auto counted = [](const std::string& folder) {
            return DevToolsFolders::exists(folder) ? DevToolsFolders::visibleEntryCount(folder) : 0;
        };
        const std::string detail =
            formatCountMessage("{count, plural, one {# formula} other {# formulae}}", counted(prefix + "/Cellar")) +
            ", " + formatCountMessage("{count, plural, one {# cask} other {# casks}}", counted(prefix + "/Caskroom"));
        scan.add(made("homebrew", "Homebrew", "mug", detail, "brew list"), prefix);
        break;
    }

    scan.add(made("gradle", "Gradle", "hammer", "caches & wrapper dists", std::nullopt), scan.expanded("~/.gradle"));
    scan.add(made("cocoapods", "CocoaPods", "shippingbox", "spec repos", "pod cache list"), scan.expanded("~/.cocoapods"));

    std::stable_sort(scan.entries.begin(), scan.entries.end(),
                     [](const DevToolEntry& a, const DevToolEntry& b) { return a.sizeGB > b.sizeGB; });
    return std::move(scan.entries);
}

}  // namespace vantry
