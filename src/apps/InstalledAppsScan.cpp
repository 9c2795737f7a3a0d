#include "apps/InstalledAppsScan.h"

#include "apps/AppLastUse.h"
#include "apps/AssociatedPlaces.h"
#include "base/LocalizedNameOrder.h"
#include "base/PathText.h"
#include "base/Text.h"
#include "platform/PathResolution.h"
#include "base/TextCase.h"
#include "platform/FileStatus.h"
#include "processes/OpenApplications.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry::AppsScanner {

namespace {

bool hasPackageSuffix(std::string_view name) {
    return std::any_of(packageSuffixes.begin(), packageSuffixes.end(),
                       [&](std::string_view suffix) { return name.ends_with(suffix); });
}

void listFolder(const std::string& folder, int depth, int maxDepth, std::set<std::string>& found,
                std::vector<std::string>& bundles) {
    std::vector<std::string> names = listFolderNames(folder);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        if (name.starts_with('.')) continue;
        const std::string child = joinPath(folder, name);
        if (name.ends_with(".app")) {
            if (found.insert(child).second) bundles.push_back(child);
            continue;
        }
        if (depth + 1 >= maxDepth || hasPackageSuffix(name)) continue;
        auto status = FileStatus::read(child);
        if (status && status->isDirectory()) listFolder(child, depth + 1, maxDepth, found, bundles);
    }
}

const std::string* stringValue(const PropertyValue& dictionary, std::string_view key) {
    const PropertyValue* value = dictionary.find(key);
    return value ? value->asString() : nullptr;
}

std::optional<Date> latest(std::initializer_list<std::optional<Date>> dates) {
    std::optional<Date> result;
    for (const auto& date : dates) {
        if (date && (!result || *date > *result)) result = date;
    }
    return result;
}

// A flatpak's or a snap's Exec starts its package manager's launcher
// (flatpak, env, snap), which all of them share: its name names none of
// their places and its use is no one app's use.
bool startsThroughLauncher(const DesktopApp& app) {
    return app.owner == AppOwner::flatpakUser || app.owner == AppOwner::flatpakSystem || app.owner == AppOwner::snap;
}

// The program whose name and use are the app's own; "" when unknown.
std::string ownProgram(const DesktopApp& app) { return startsThroughLauncher(app) ? std::string() : app.executable; }
std::string ownProgramName(const DesktopApp& app) {
    return startsThroughLauncher(app) ? std::string() : app.executableName;
}

template <class Map>
std::optional<Date> dateIn(const Map& dates, const std::string& key) {
    auto found = dates.find(key);
    return found == dates.end() ? std::nullopt : std::optional<Date>(found->second);
}

// What last use is read from, once per scan or look again.
struct LastUseReading {
    AppLastUse lastUse;
    std::map<std::string, Date> usage;
    std::map<std::string, Date> activations;

    explicit LastUseReading(const InstalledAppsSources& sources)
        : lastUse(sources.lastUse),
          usage(sources.usageDates ? sources.usageDates() : std::map<std::string, Date>{}),
          activations(sources.activations ? sources.activations() : std::map<std::string, Date>{}) {}

    // A desktop application is read by its desktop id too; a bundle by its
    // program, identifier and path only.
    AppUse of(std::string_view desktopId, const std::string& executable, const std::optional<std::string>& identifier,
              const std::string& path) const {
        return lastUse.of(desktopId, executable,
                          latest({identifier ? dateIn(usage, *identifier) : std::nullopt, dateIn(activations, path)}));
    }
};

}  // namespace

std::vector<std::string> findAppBundles(const std::vector<std::string>& roots, int maxDepth) {
    std::set<std::string> found;
    std::vector<std::string> bundles;
    for (const auto& root : roots) listFolder(root, 0, maxDepth, found, bundles);
    return bundles;
}

bool isBrokenBundle(const std::optional<PropertyValue>& info, const std::string& path) {
    if (!info || !info->isDictionary()) return true;
    const std::string* executable = stringValue(*info, "CFBundleExecutable");
    if (!executable || executable->empty()) return false;
    struct stat status {};
    return ::stat((path + "/Contents/MacOS/" + *executable).c_str(), &status) != 0;
}

Raw readBundle(const std::string& path) {
    Raw raw;
    raw.path = path;
    const std::string file = lastPathComponent(path);
    raw.name = file.size() >= 4 ? file.substr(0, file.size() - 4) : std::string();
    std::optional<PropertyValue> info;
    if (auto read = readPropertyListFile(path + "/Contents/Info.plist"); read && read->isDictionary()) {
        info = std::move(*read);
    }
    raw.ver = info ? bundleVersionText(*info->asDictionary()) : "—";
    if (info) {
        if (const std::string* bid = stringValue(*info, "CFBundleIdentifier")) raw.bid = *bid;
        if (const std::string* executable = stringValue(*info, "CFBundleExecutable");
            executable && !executable->empty()) {
            raw.executable = path + "/Contents/MacOS/" + *executable;
        }
    }
    raw.isApple = raw.bid && raw.bid->starts_with("com.apple.");
    if (auto status = FileStatus::read(path)) raw.installed = status->created;
    raw.broken = isBrokenBundle(info, path);
    return raw;
}

void sortByName(std::vector<InstalledApp>& apps) {
    std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) {
        return localizedCaseInsensitiveLess(a.name, b.name);
    });
}

std::vector<InstalledApp> scanInstalledApps(const std::vector<std::string>& roots,
                                            const InstalledAppsSources& sources) {
    std::set<std::string> running;
    if (sources.running) {
        running = *sources.running;
    } else if (sources.processes && sources.desktop) {
        running = OpenApplications::regularBundlePaths(*sources.processes, *sources.desktop,
                                                       sources.desktopSources.searchPath, sources.user);
    }

    std::vector<Raw> raws;
    for (const auto& path : findAppBundles(roots, 3)) raws.push_back(readBundle(path));

    const LibraryListings listings = libraryListings(sources.scope().readsOtherAppData, sources.places.home);
    std::map<std::string, std::vector<std::string>> places;
    for (const auto& raw : raws) {
        if (raw.isApple) continue;
        places[raw.path] = associatedPaths({raw.bid, raw.name, lastPathComponent(raw.executable)}, listings,
                                           sources.scope().readsOtherAppData, sources.places);
    }

    std::vector<DesktopApp> desktopApps;
    if (sources.desktop) desktopApps = DesktopAppInventory::read(*sources.desktop, sources.desktopSources);

    const LastUseReading lastUse(sources);

    std::vector<InstalledApp> apps;
    std::set<std::string> used;
    for (auto& raw : raws) {
        if (!used.insert(raw.path).second) continue;
        const AppUse use = lastUse.of("", raw.executable, raw.bid, raw.path);
        auto assoc = places.find(raw.path);
        apps.emplace_back(raw.path, raw.name, raw.path, raw.bid, raw.ver, 0, 0,
                          assoc == places.end() ? std::vector<std::string>{} : assoc->second, use.lastUsed,
                          raw.installed, raw.isApple, running.contains(raw.path), std::string(), raw.broken,
                          std::nullopt);
        apps.back().executableName = lastPathComponent(raw.executable);
        apps.back().executablePath = raw.executable;
        apps.back().lastUseMeasured = use.measured;
    }
    for (auto& desktop : desktopApps) {
        const std::string& path = desktop.entry.path;
        if (!used.insert(path).second) continue;
        std::string name = trimmed(desktop.entry.name);
        if (name.empty()) name = desktop.bundleId;
        auto assoc = associatedPaths({desktop.bundleId, name, ownProgramName(desktop)}, listings,
                                     sources.scope().readsOtherAppData, sources.places);
        const AppUse use = lastUse.of(desktop.bundleId, ownProgram(desktop), desktop.bundleId, path);
        InstalledApp app(path, name, path, desktop.bundleId, desktop.version, desktop.statedBytes.value_or(0), 0,
                         std::move(assoc), use.lastUsed, desktop.installed, false, running.contains(path),
                         desktop.developer, desktop.broken, std::nullopt);
        app.lastUseMeasured = use.measured;
        app.owner = desktop.owner;
        app.package = desktop.package;
        app.contentPath = desktop.contentPath;
        app.sizeCountedWith = desktop.sizeCountedWith;
        app.iconName = desktop.entry.icon;
        app.executableName = ownProgramName(desktop);
        app.executablePath = ownProgram(desktop);
        apps.push_back(std::move(app));
    }
    sortByName(apps);
    return apps;
}

std::vector<InstalledApp> lastUseReadAgain(std::vector<InstalledApp> apps, const InstalledAppsSources& sources) {
    const LastUseReading lastUse(sources);
    for (InstalledApp& app : apps) {
        // A desktop application is listed by its entry's path.
        const bool desktopApp = app.bundlePath.ends_with(".desktop");
        const AppUse use = lastUse.of(desktopApp ? app.bundleId.value_or("") : std::string(), app.executablePath,
                                      app.bundleId, app.bundlePath);
        app.lastUsed = use.lastUsed;
        app.lastUseMeasured = use.measured;
    }
    return apps;
}

std::set<std::string> installedIdentities(const std::vector<InstalledApp>& apps) {
    std::set<std::string> identities;
    auto add = [&](const std::string& name) {
        if (!trimmed(name).empty()) identities.insert(name);
    };
    for (const auto& app : apps) {
        if (app.bundleId) add(*app.bundleId);
        add(app.name);
        add(lowercased(app.name));
        add(app.executableName);
        if (app.package) add(*app.package);
    }
    return identities;
}

}  // namespace vantry::AppsScanner
