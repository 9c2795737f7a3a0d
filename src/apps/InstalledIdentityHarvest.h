#pragma once

#include "apps/PackageRegistry.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// What is installed on this computer, for the leftovers judge: every
// bundle identifier, app-group identifier and name. Identifiers are
// lower-cased; names keep their case.
struct InstalledIdentityHarvest {
    std::set<std::string> bundleIDs;
    std::set<std::string> appGroupIDs;
    std::set<std::string> names;
    int bundleCount = 0;
    std::vector<std::string> rootsRead;
    std::vector<std::string> rootsRefused;
    std::vector<std::string> refusedDirectories;  // no defined order
    double elapsed = 0;                           // seconds
    // No root refused, and some identifier and some name found.
    bool succeeded = false;
};

// The outcome of listing one folder: its subfolders (links never followed),
// the error number that refused the listing, or nothing there.
struct DirectoryListing {
    enum class Kind { listed, refused, missing };
    Kind kind = Kind::missing;
    std::vector<std::string> paths;
    int error = 0;
};

// The bundles found below one candidate folder.
struct InstalledBundleWalk {
    std::vector<std::string> paths;
    std::vector<std::string> refusedDirectories;
    bool rootExists = true;
    bool rootIsReadable = true;
};

namespace InstalledIdentities {

// "app", "appex", "xpc", "framework", "bundle", "qlgenerator",
// "systemextension", "prefpane", compared against the lower-cased extension
// of a name whose dot is not its first character.
bool hasBundleExtension(std::string_view name);

DirectoryListing listSubdirectories(const std::string& directory);
// Depth first, every subfolder, bundles included (nested bundles are found).
InstalledBundleWalk walkBundles(const std::string& candidate);
// One walk per candidate, concurrently; the found bundles and refused folders of all.
std::pair<std::vector<std::string>, std::vector<std::string>> walkAllCandidates(const std::vector<std::string>& paths);

struct Described {
    std::set<std::string> bundleIDs;  // lower-cased
    std::set<std::string> names;
};
// Info.plist identifiers and names of the bundles, in chunks of 64 at once.
Described describeBundles(const std::vector<std::string>& bundlePaths);
// The first Info.plist of the five places that reads as a dictionary:
// CFBundleIdentifier trimmed (empty: none), and CFBundleName,
// CFBundleDisplayName, CFBundleExecutable trimmed, empty ones dropped.
std::pair<std::optional<std::string>, std::vector<std::string>> readBundleIdentity(const std::string& bundlePath);

}  // namespace InstalledIdentities

// The harvester: the bundle roots, the desktop applications and the package
// databases. App groups would come from code signatures' entitlements,
// which Linux has none of, so appGroupIDs stays empty.
class SystemInstalledIdentities {
public:
    struct Sources {
        std::vector<std::string> roots;  // normalised bundle roots
        std::optional<DesktopApplications::Folders> desktopFolders;  // none: no desktop entries
        std::shared_ptr<CommandRunner> runner;                        // none: no package databases
        PackageRegistry::Tools tools;
    };

    explicit SystemInstalledIdentities(Sources sources) : sources_(std::move(sources)) {}

    // This machine: the standard roots, its desktop entries (package
    // exports included) and its package tools.
    static SystemInstalledIdentities current(std::shared_ptr<CommandRunner> runner);

    // The four application folders, then the system and user places where
    // bundles live, through the system root and the home, normalised.
    static std::vector<std::string> standardRoots();
    // Standardised, sorted, a root inside an earlier one dropped.
    static std::vector<std::string> normalizedRoots(std::vector<std::string> roots);

    // Blocks until every listing, walk, read and tool has finished.
    InstalledIdentityHarvest harvest() const;

    const Sources& sources() const { return sources_; }

private:
    Sources sources_;
};

}  // namespace vantry
