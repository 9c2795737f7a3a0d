#pragma once

#include "apps/AppLastUse.h"
#include "apps/AppPlaceRoots.h"
#include "base/Dates.h"
#include "files/ScanScope.h"
#include "model/InstalledApp.h"
#include "platform/DesktopApplications.h"
#include "platform/ProcessTable.h"
#include "platform/PropertyList.h"
#include "processes/DesktopAppInventory.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::AppsScanner {

// Folder-name suffixes of packages the walk never descends into.
inline constexpr std::array<std::string_view, 20> packageSuffixes{
    ".framework", ".bundle",    ".plugin",        ".appex",     ".xpc",          ".kext",    ".pkg",
    ".mpkg",      ".dSYM",      ".photoslibrary", ".fcpbundle", ".sparsebundle", ".docset",  ".qlgenerator",
    ".prefPane",  ".component", ".mdimporter",    ".saver",     ".wdgt",         ".download"};

// One bundle as read from disk.
struct Raw {
    std::string path;  // as the walk reached it, links not resolved
    std::string name;  // the file name without ".app"
    std::optional<std::string> bid;
    std::string ver;  // short version, else bundle version, else "—"
    bool isApple = false;
    std::optional<Date> installed;  // the bundle's birth time
    bool broken = false;
    std::string executable;  // Contents/MacOS/<CFBundleExecutable>, "" without one

    friend bool operator==(const Raw&, const Raw&) = default;
};

// What the scan reads besides the application folders.
struct InstalledAppsSources {
    const DesktopApplications* desktop = nullptr;  // the desktop applications, listed too
    const ProcessTable* processes = nullptr;       // the running apps
    std::optional<uid_t> user;                     // whose running apps count (ours when unset)
    // The running apps' bundle paths when the caller walked the table already
    // (OpenApplications::runningApps); else walked here from `processes`.
    std::optional<std::set<std::string>> running;
    DesktopAppSources desktopSources;
    AppPlaceRoots places;
    // The app-usage database's dates by bundle identifier.
    std::function<std::map<std::string, Date>()> usageDates;
    // The app's own activation log: when each app (by bundle path) was last in front.
    std::function<std::map<std::string, Date>()> activations;
    // Where last use is read from besides those (the desktop's records, the mount table).
    AppLastUse::Sources lastUse = AppLastUse::Sources::current();
    // The scan scope, read where the scan needs it.
    std::function<ScanScope()> scope = &ScanScope::current;
};

// Every application bundle under the roots and every shown desktop
// application, one `InstalledApp` each, sorted by name. Sizes, developers
// of bundles and cask tokens stay empty; a desktop application carries what
// its owner says (version, a Debian package's size, developer); the
// launcher a flatpak or snap starts through names none of its places and
// tells nothing of its last use. Nothing is reported: what cannot be read
// is left out or left empty.
std::vector<InstalledApp> scanInstalledApps(const std::vector<std::string>& roots, const InstalledAppsSources& sources);

// The listed apps with their last use read again from the same sources as
// the scan (the desktop's records, the activation log, access times), the
// rest as listed: what the list shows when it opens again while its
// listing is still fresh.
std::vector<InstalledApp> lastUseReadAgain(std::vector<InstalledApp> apps, const InstalledAppsSources& sources);

// The ".app" bundles under the roots in discovery order, each once: names
// sorted, hidden names skipped, at most `maxDepth` - 1 folders between a
// root and a bundle, never into a bundle, a package folder or a link.
std::vector<std::string> findAppBundles(const std::vector<std::string>& roots, int maxDepth);

Raw readBundle(const std::string& path);

// No Info.plist: broken. A non-empty CFBundleExecutable that is not in
// Contents/MacOS (links followed): broken. Otherwise not.
bool isBrokenBundle(const std::optional<PropertyValue>& info, const std::string& path);

// A stable sort by name in the user's order, letter case ignored.
void sortByName(std::vector<InstalledApp>& apps);

// Every name the inventory knows its apps by: bundle identifiers and desktop
// ids, names as written and lower-cased, the programs' base names, and the
// owners' names (Debian packages, flatpak ids, snaps). An app's leftovers
// are named with one of these.
std::set<std::string> installedIdentities(const std::vector<InstalledApp>& apps);

}  // namespace vantry::AppsScanner
