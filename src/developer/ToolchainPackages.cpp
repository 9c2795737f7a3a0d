/*
 * Lists what one toolchain has installed by reading its folders and measuring each visible entry.
 * The toolchain id picks the route in list: version managers and conda go through versions, while
 * Homebrew goes through homebrewPrefix, `brew outdated` and homebrew, which reads formulae and
 * casks with homebrewFolder. Entries leave here with their path, size, file identity and the
 * commands ToolCommands builds for them, so a later action needs no second lookup. Nothing is
 * cached, and a folder that can't be listed gives no entries.
 */
#include "developer/ToolchainPackages.h"

#include "base/TextCase.h"
#include "developer/DevToolsInventory.h"
#include "developer/ToolCommands.h"
#include "files/FolderReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vantry::ToolchainPackages {

namespace {

constexpr double kOutdatedSeconds = 120;

void largestFirst(std::vector<ToolPackage>& packages) {
    // The sort is stable, so a formula and a cask of equal size keep the order they were read in,
    // formula first.
    std::stable_sort(packages.begin(), packages.end(),
                     [](const ToolPackage& a, const ToolPackage& b) { return a.sizeGB > b.sizeGB; });
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    // Text of white space only has no first character to keep; without this return, substr would
    // throw on npos.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> nvmInUse(const std::string& aliasFile) {
    std::ifstream file(aliasFile, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    std::string version = trimmed(text.str());
    // Each "v" is dropped and one is put back, so "v20.11.0" with a line end and plain "20.11.0"
    // both give "v20.11.0". Text that is no version still gives a value ("node" becomes "vnode"),
    // which marks an entry only if a folder has exactly that name.
    std::erase(version, 'v');
    return "v" + version;
}

std::vector<ToolPackage> versions(const std::string& folder, const std::optional<std::string>& inUse,
                                  const std::string& toolchain, const MeasureGB& measure) {
    std::vector<ToolPackage> packages;
    auto names = FolderReader::names(folder);
    if (!names) return packages;
    for (const auto& name : *names) {
        if (name.starts_with('.')) continue;
        // The full path doubles as the id, so equal names under different toolchains stay apart.
        // Being reversible with a path makes ToolsService::removeToolPackage reclaim the folder
        // itself; the removal command set below is then not run there.
        ToolPackage package;
        package.id = folder + "/" + name;
        package.name = name;
        package.detail = inUse && *inUse == name ? "in use" : "";
        package.sizeGB = measure(package.id);
        package.path = package.id;
        package.identity = FileIdentity::read(package.id);
        package.reversible = true;
        // A toolchain that versionRemove doesn't know still has its entries listed, just without a
        // removal command.
        if (auto command = ToolCommands::versionRemove(toolchain, name)) {
            package.removeCommand = command->text;
            package.removeArguments = command->arguments;
        }
        packages.push_back(std::move(package));
    }
    largestFirst(packages);
    return packages;
}

std::optional<std::string> homebrewPrefix(const Roots& roots) {
    std::vector<std::string> prefixes = roots.homebrewPrefixes;
    prefixes.push_back(roots.systemRoot + "/usr/local");
    for (const auto& prefix : prefixes) {
        if (DevToolsFolders::exists(prefix + "/Cellar")) return prefix;
    }
    return std::nullopt;
}

void homebrewFolder(const std::string& folder, bool isCask, const std::set<std::string>& outdated,
                    const MeasureGB& measure, std::vector<ToolPackage>& into) {
    auto names = FolderReader::names(folder);
    if (!names) return;
    for (const auto& name : *names) {
        if (name.starts_with('.')) continue;
        const std::string path = folder + "/" + name;
        std::string version;
        // The first visible entry inside the package folder is taken as its version. With several
        // versions side by side only that one is shown, and with none the version stays empty.
        if (auto inside = FolderReader::names(path)) {
            auto first = std::find_if(inside->begin(), inside->end(), [](const std::string& n) { return !n.starts_with('.'); });
            if (first != inside->end()) version = *first;
        }
        // Formulae and casks end up in one list, so the id's prefix keeps equal names apart:
        // "f:docker" and "cask:docker".
        ToolPackage package;
        package.id = (isCask ? "cask:" : "f:") + name;
        package.name = name;
        package.detail = isCask ? "cask " + version : version;
        package.sizeGB = measure(path);
        package.path = path;
        package.identity = FileIdentity::read(path);
        package.outdated = outdated.contains(name);
        // The flag that chose the id also chooses the commands, so a cask's commands carry --cask
        // and don't act on a formula of the same name.
        const ToolCommand remove = ToolCommands::brewUninstall(name, isCask);
        const ToolCommand upgrade = ToolCommands::brewUpgrade(name, isCask);
        package.removeCommand = remove.text;
        package.removeArguments = remove.arguments;
        package.upgradeCommand = upgrade.text;
        package.upgradeArguments = upgrade.arguments;
        into.push_back(std::move(package));
    }
}

std::vector<ToolPackage> homebrew(const std::string& prefix, const std::set<std::string>& outdated,
                                  const MeasureGB& measure) {
    std::vector<ToolPackage> packages;
    homebrewFolder(prefix + "/Cellar", false, outdated, measure, packages);
    homebrewFolder(prefix + "/Caskroom", true, outdated, measure, packages);
    // Sorting waits until both folders are read, so that casks and formulae are ranked together.
    largestFirst(packages);
    return packages;
}

std::vector<ToolPackage> list(const std::string& toolchain, const Roots& roots, CommandRunner& runner,
                              const LocateTool& locate, const MeasureGB& measure) {
    const std::string& home = roots.home;
    if (toolchain == "nvm") {
        return versions(home + "/.nvm/versions/node", nvmInUse(home + "/.nvm/alias/default"), toolchain, measure);
    }
    if (toolchain == "pyenv") return versions(home + "/.pyenv/versions", std::nullopt, toolchain, measure);
    if (toolchain == "rbenv") return versions(home + "/.rbenv/versions", std::nullopt, toolchain, measure);
    if (toolchain == "rustup") return versions(home + "/.rustup/toolchains", std::nullopt, toolchain, measure);
    if (toolchain == "conda") {
        for (const char* root : {"/miniconda3/envs", "/anaconda3/envs", "/miniforge3/envs"}) {
            if (DevToolsFolders::exists(home + root)) return versions(home + root, std::nullopt, toolchain, measure);
        }
        return {};
    }
    if (toolchain == "homebrew") {
        auto prefix = homebrewPrefix(roots);
        if (!prefix) return {};
        std::set<std::string> outdated;
        // Without brew on the search path the packages are still listed from their folders, only
        // none is marked outdated. The output is used whatever the exit code, so a run that prints
        // nothing marks nothing either.
        if (const std::string brew = locate("brew"); !brew.empty()) {
            for (auto& name : nonEmptyLines(runner.runToRead(brew, {"outdated", "--quiet"}, kOutdatedSeconds).out))
                outdated.insert(std::move(name));
        }
        return homebrew(*prefix, outdated, measure);
    }
    return {};
}

}  // namespace vantry::ToolchainPackages
