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

// The user folders of user-dirs.dirs, by key, resolved.
std::map<std::string, std::string> readUserDirs(const std::string& file, const std::string& home);

// A browser's Linux folders for a home, a configuration base and, when fit,
// a cache base.
struct BrowserRoots {
    std::string bundleID;
    std::string name;
    bool firefox = false;
    std::vector<std::string> profileRoots;
    std::vector<std::string> cacheRoots;
};
std::vector<BrowserRoots> browserRoots(const std::string& home, const std::string& config,
                                       const std::optional<std::string>& cache);

// The four bases in BaseFolder order, settled from the variables `given`
// (the home resolved): the path standing for each (what is read), whether
// removals may look below it, what was set aside and the user folders.
// Logs one line per base whose variable or default is unfit.
struct SettledBases {
    std::array<std::string, 4> paths;
    std::array<bool, 4> fit{};
    std::vector<SetAsideBase> setAside;
    std::vector<std::string> userFolders;
};
SettledBases settleBaseFolders(const std::string& home, const std::string& systemRoot,
                               const std::array<std::string, 4>& given, const std::string& runtimeDir, uid_t uid);

}  // namespace vantry::placePaths
