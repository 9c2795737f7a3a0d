#pragma once

#include "platform/PlaceFitness.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The path helpers the place table's files share.
namespace vantry::placePaths {

// realpath of the deepest folder on the path that exists, the rest appended as
// written; a path that cannot be resolved at all comes back standardised.
std::string resolved(const std::string& path);

// The path is the folder or lies below it ("/" holds every absolute path).
bool isAtOrBelow(const std::string& path, const std::string& folder);

// The symbolic link a Trash's items folder is or lies behind, if any (see
// Trash::linkOnTheWay).
std::optional<std::string> trashLinkOnTheWay(const std::string& itemsFolder);

// The user folders of user-dirs.dirs, by key, resolved.
std::map<std::string, std::string> readUserDirs(const std::string& file, const std::string& home);

// A browser's Linux folders for a home, a configuration base (none: only
// the profile roots of the home's own, its snap and flatpak) and, when fit,
// a cache base.
struct BrowserRoots {
    std::string bundleID;
    std::string name;
    bool firefox = false;
    std::vector<std::string> profileRoots;
    std::vector<std::string> cacheRoots;
};
std::vector<BrowserRoots> browserRoots(const std::string& home, const std::optional<std::string>& config,
                                       const std::optional<std::string>& cache);

// The four bases in BaseFolder order, settled from the variables `given`
// (the home resolved): the path the allow-list judged for each (the
// variable when fit, else the default), whether removals may look below it,
// the path read (the variable whenever it is usable at all), what was set
// aside and the user folders. Logs one line per base whose variable or
// default is unfit.
struct SettledBases {
    std::array<std::string, 4> paths;
    std::array<std::string, 4> reading;
    std::array<bool, 4> fit{};
    std::vector<SetAsideBase> setAside;
    std::vector<std::string> userFolders;
};
// A base a bind mount shows (at or below its folder) is judged where the
// mount table read below `mountTableRoot` shows the bound folder itself.
SettledBases settleBaseFolders(const std::string& home, const std::string& systemRoot,
                               const std::array<std::string, 4>& given, const std::string& runtimeDir, uid_t uid,
                               const std::string& mountTableRoot);

// The folder a base is read from: `given` resolved when it is a full path
// that reaches a folder or one not made yet, else the default below `home`
// (resolved).
std::string readingBaseFolder(BaseFolder which, const std::string& given, const std::string& home);

}  // namespace vantry::placePaths
