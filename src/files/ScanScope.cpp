#include "files/ScanScope.h"

#include "platform/Log.h"
#include "platform/PathStandardization.h"

#include <mutex>

namespace vantry {

namespace {

std::mutex scopeMutex;
ScanScope currentScope;

constexpr std::string_view kOtherAppDataRoots[] = {
    "Library/Containers",          "Library/Group Containers",       "Library/Application Support",
    "Library/Application Scripts", "Library/Caches",                 "Library/HTTPStorages",
    "Library/WebKit",              "Library/Cookies",                "Library/Preferences",
    "Library/SyncedPreferences",   "Library/Saved Application State", "Library/Autosave Information",
    "Library/Logs",
};

}  // namespace

ScanScope ScanScope::current() {
    std::lock_guard lock(scopeMutex);
    return currentScope;
}

void ScanScope::setCurrent(bool readsOtherAppData) {
    {
        std::lock_guard lock(scopeMutex);
        if (currentScope.readsOtherAppData == readsOtherAppData) return;
        currentScope.readsOtherAppData = readsOtherAppData;
    }
    Log("scan-scope").notice("scan scope now {}", readsOtherAppData ? "full" : "unprotected-only");
}

bool ScanScope::isOtherAppData(std::string_view path, std::string_view home) {
    std::string standardPath = standardizePath(path);
    std::string homePrefix = standardizePath(home);
    if (homePrefix != "/") homePrefix.push_back('/');
    if (!standardPath.starts_with(homePrefix)) return false;
    std::string_view rest = std::string_view(standardPath).substr(homePrefix.size());
    for (std::string_view root : kOtherAppDataRoots) {
        if (rest != root && !(rest.starts_with(root) && rest.size() > root.size() && rest[root.size()] == '/')) {
            continue;
        }
        std::string_view below = rest.substr(root.size());
        while (below.starts_with('/')) below.remove_prefix(1);
        if (below.empty()) return true;
        std::string_view owner = below.substr(0, below.find('/'));
        return !(owner.starts_with("Vantry") || owner.starts_with("com.vantry."));
    }
    return false;
}

}  // namespace vantry
