#include "platform/Places.h"

#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/linux/PlacePaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <span>

namespace vantry {

namespace {

using placePaths::isAtOrBelow;
using placePaths::resolved;

const Log& placesLog() {
    static const Log log("places");
    return log;
}

// The folders of the system a base folder may not be (their entries are not
// one user's caches or data); the system's own trees may not hold one either.
constexpr std::string_view kSystemFolders[] = {"/",    "/home",      "/media",   "/mnt",   "/opt",
                                               "/tmp", "/var",       "/var/cache", "/var/log", "/var/tmp",
                                               "/bin", "/sbin",      "/lib",     "/lib64"};

// The home's Trash folders: no base may lie in them either.
constexpr std::string_view kTrashFolders[] = {"/.Trash", "/.local/share/Trash"};

// The literal personal folders of a home, which no base may lie in.
constexpr std::string_view kPersonalFolders[] = {"/Desktop", "/Documents", "/Downloads", "/Movies", "/Music",
                                                 "/Pictures", "/Public", "/Videos", "/Templates"};

// Why a resolved base folder lies where the system keeps its own files.
std::optional<std::string_view> systemPlaceOf(const std::string& folder, const std::string& home,
                                              const std::string& systemRoot) {
    const bool belowHome = folder.size() > home.size() && isAtOrBelow(folder, home);
    std::vector<std::string> views{folder};
    if (!systemRoot.empty() && folder.size() > systemRoot.size() && isAtOrBelow(folder, systemRoot)) {
        views.push_back(folder.substr(systemRoot.size()));
    }
    for (const auto& view : views) {
        for (auto system : kSystemFolders) {
            if (view == system) return "it is a folder of the system";
        }
        if (belowHome) continue;  // root's home lies in /root
        for (auto tree : kLinuxSystemTrees) {
            if (isAtOrBelow(view, std::string(tree))) return "it lies in a tree the system keeps for itself";
        }
    }
    return std::nullopt;
}

struct BaseSource {
    BaseFolder which;
    const char* variable;
    const char* fallback;
};

// In BaseFolder order; the configuration base first: it names the user
// folders the others may not be.
constexpr BaseSource kBaseSources[] = {
    {BaseFolder::config, "XDG_CONFIG_HOME", "/.config"},
    {BaseFolder::data, "XDG_DATA_HOME", "/.local/share"},
    {BaseFolder::cache, "XDG_CACHE_HOME", "/.cache"},
    {BaseFolder::state, "XDG_STATE_HOME", "/.local/state"},
};

void appendOnceIfSet(std::vector<std::string>& list, std::string path) {
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

using Identity = std::pair<dev_t, ino_t>;

// Device and inode of an existing folder, links followed.
std::optional<Identity> identityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// The parent of a Firefox profile root (".mozilla/firefox" -> ".mozilla"),
// which holds the profiles' other files too.
std::string firefoxHome(const std::string& root) {
    auto slash = root.rfind('/');
    return slash == std::string::npos || slash == 0 ? root : root.substr(0, slash);
}

}  // namespace

bool ProtectedHomeFolder::isProfileCache(std::string_view below) const {
    for (const auto& root : profileRoots) {
        if (below.size() <= root.size() + 1 || !below.starts_with(root) || below[root.size()] != '/') continue;
        std::string_view rest = below.substr(root.size() + 1);
        // <root>/<cache>... or <root>/<profile>/<cache>...
        auto first = rest.substr(0, rest.find('/'));
        auto isCache = [&](std::string_view name) {
            return std::find(cacheFolders.begin(), cacheFolders.end(), name) != cacheFolders.end();
        };
        if (isCache(first)) return true;
        if (first.size() == rest.size()) continue;
        std::string_view second = rest.substr(first.size() + 1);
        second = second.substr(0, second.find('/'));
        if (!first.empty() && first != "." && first != ".." && isCache(second)) return true;
    }
    return false;
}

std::optional<std::string> removableBase(const Places& places, BaseFolder which) {
    // Only a fit base stands for its place.
    auto standsFor = [&](const std::string& base, Place place) -> std::optional<std::string> {
        auto list = places.counterparts(place);
        if (base.empty() || std::find(list.begin(), list.end(), base) == list.end()) return std::nullopt;
        return base;
    };
    switch (which) {
        case BaseFolder::config: return standsFor(places.xdgConfigHome(), Place::userPreferences);
        case BaseFolder::data: return standsFor(places.xdgDataHome(), Place::userApplicationSupport);
        case BaseFolder::cache: return standsFor(places.xdgCacheHome(), Place::userCaches);
        case BaseFolder::state: return standsFor(places.xdgStateHome(), Place::userLogs);
    }
    return std::nullopt;
}

const std::vector<std::string>& chromiumProfileCacheFolders() {
    static const std::vector<std::string> folders{"Cache",     "Code Cache",    "GPUCache",
                                                  "DawnCache", "GrShaderCache", "GraphiteDawnCache"};
    return folders;
}

const std::vector<std::string>& firefoxProfileCacheFolders() {
    static const std::vector<std::string> folders{"cache2"};
    return folders;
}

namespace {

std::vector<ProtectedHomeFolder> protectedFoldersFor(const std::string& home, const std::string& data,
                                                 const std::string& config) {
    std::vector<ProtectedHomeFolder> folders;
    auto add = [&](std::string path, std::vector<std::string> roots = {}, std::vector<std::string> caches = {}) {
        for (auto& folder : folders) {
            if (folder.path != path) continue;
            for (auto& root : roots) appendOnceIfSet(folder.profileRoots, std::move(root));
            return;
        }
        folders.push_back({std::move(path), std::move(roots), std::move(caches)});
    };
    for (const char* name : {"/.ssh", "/.gnupg", "/.password-store", "/.local/bin", "/.thunderbird"}) {
        add(resolved(home + name));
    }
    for (const std::string& base : {home + "/.local/share", data}) {
        for (const char* name : {"/keyrings", "/kwalletd", "/evolution"}) add(resolved(base + name));
    }
    for (const std::string& base : {home + "/.config", config}) add(resolved(base + "/evolution"));
    for (const std::string& base : {home + "/.config", config}) {
        for (const auto& browser : placePaths::browserRoots(home, base, std::nullopt)) {
            for (const auto& root : browser.profileRoots) {
                add(browser.firefox ? firefoxHome(root) : root, {root},
                    browser.firefox ? firefoxProfileCacheFolders() : chromiumProfileCacheFolders());
            }
        }
    }
    return folders;
}

}  // namespace

std::vector<ProtectedHomeFolder> protectedHomeFolders(const Places& places) {
    return protectedFoldersFor(places.home(), places.xdgDataHome(), places.xdgConfigHome());
}

std::vector<std::string> standardHomeFolders(const Places& places) {
    static constexpr const char* kData[] = {
        "applications", "icons", "mime", "fonts", "Trash", "keyrings", "desktop-directories", "themes", "sounds",
        "gnome-shell", "gnome-settings-daemon", "gvfs-metadata", "nautilus", "kactivitymanagerd", "plasma", "kwin",
        "kxmlgui5", "xorg"};
    static constexpr const char* kConfig[] = {
        "autostart", "systemd", "dconf", "fontconfig", "gtk-3.0", "gtk-4.0", "menus", "environment.d", "pulse",
        "gnome-session", "ibus", "plasma-workspace", "kdedefaults", "xsettingsd"};
    static constexpr const char* kState[] = {"gnome-shell", "xorg", "systemd"};
    const std::string& home = places.home();
    std::vector<std::string> folders;
    auto add = [&](const std::vector<std::string>& bases, std::span<const char* const> names) {
        for (const auto& base : bases)
            for (const char* name : names) appendOnceIfSet(folders, resolved(base + "/" + name));
    };
    add({home + "/.local/share", places.xdgDataHome()}, kData);
    add({home + "/.config", places.xdgConfigHome()}, kConfig);
    add({home + "/.local/state", places.xdgStateHome()}, kState);
    return folders;
}

std::vector<std::string> homePackageStores(const Places& places) {
    std::vector<std::string> stores;
    for (const auto& base : {places.home() + "/.local/share", places.xdgDataHome()}) {
        appendOnceIfSet(stores, resolved(base + "/flatpak"));
    }
    return stores;
}

namespace placePaths {

SettledBases settleBaseFolders(const std::string& home_, const std::string& systemRoot_,
                               const std::array<std::string, 4>& given) {
    SettledBases bases;
    struct Candidate {
        std::string fallback;   // the default, resolved
        std::string value;      // what stands for the base so far
        bool fromVariable = false;
        std::string note;       // why the variable does not count
    };
    std::array<Candidate, 4> candidates;
    for (const auto& source : kBaseSources) {
        auto& candidate = candidates[static_cast<int>(source.which)];
        candidate.fallback = resolved(home_ + source.fallback);
        candidate.value = candidate.fallback;
    }

    // What no base may be or lie in, judged with the defaults: the guard's
    // folders of the home, the Trash, the user folders.
    std::vector<std::string> guarded;
    for (const auto& folder : protectedFoldersFor(home_, candidates[1].fallback, candidates[0].fallback)) {
        appendOnceIfSet(guarded, folder.path);
    }
    for (auto name : kTrashFolders) appendOnceIfSet(guarded, resolved(home_ + std::string(name)));
    std::vector<std::string> userFolders;
    for (auto name : kPersonalFolders) appendOnceIfSet(userFolders, resolved(home_ + std::string(name)));
    auto addUserDirs = [&](const std::string& config) {
        for (const auto& [key, folder] : placePaths::readUserDirs(config + "/user-dirs.dirs", home_)) {
            if (!isAtOrBelow(home_, folder)) appendOnceIfSet(userFolders, folder);
        }
    };
    addUserDirs(candidates[0].fallback);
    const std::string& givenConfig = given[0];
    if (givenConfig.starts_with('/')) addUserDirs(resolved(givenConfig));
    const std::string local = resolved(home_ + "/.local");

    // A bind mount keeps its path: the folder it shows is known by identity.
    std::vector<Identity> homeAndAbove;
    for (std::string folder = home_;;) {
        if (auto id = identityOf(folder)) homeAndAbove.push_back(*id);
        if (folder == "/" || folder.empty()) break;
        auto slash = folder.rfind('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    auto identities = [](const std::vector<std::string>& folders) {
        std::vector<Identity> result;
        for (const auto& folder : folders) {
            if (auto id = identityOf(folder)) result.push_back(*id);
        }
        return result;
    };
    const auto userIdentities = identities(userFolders);
    const auto guardedIdentities = identities(guarded);
    const auto localIdentity = identityOf(local);
    auto isOneOf = [](const std::optional<Identity>& id, const std::vector<Identity>& list) {
        return id && std::find(list.begin(), list.end(), *id) != list.end();
    };

    auto fixedReason = [&](const std::string& folder) -> std::optional<std::string> {
        const auto id = identityOf(folder);
        if (isAtOrBelow(home_, folder) || isOneOf(id, homeAndAbove)) return "it is the home folder or a folder above it";
        if (folder == local || (id && id == localIdentity)) return "it is ~/.local, which holds other base folders";
        if (auto system = systemPlaceOf(folder, home_, systemRoot_)) return std::string(*system);
        if (isOneOf(id, userIdentities)) return "it lies in a user folder";
        for (const auto& user : userFolders) {
            if (isAtOrBelow(folder, user)) return "it lies in a user folder";
        }
        if (isOneOf(id, guardedIdentities)) return "it lies in a folder the deletion guard protects";
        for (const auto& kept : guarded) {
            if (isAtOrBelow(folder, kept)) return "it lies in a folder the deletion guard protects";
        }
        return std::nullopt;
    };

    for (const auto& source : kBaseSources) {
        auto& candidate = candidates[static_cast<int>(source.which)];
        const std::string& value = given[static_cast<int>(source.which)];
        if (value.empty()) continue;
        if (!value.starts_with('/')) {
            candidate.note = "is not an absolute path";
            continue;
        }
        std::string folder = resolved(value);
        if (auto why = fixedReason(folder)) {
            candidate.note = "is set to " + folder + ", but " + *why;
            continue;
        }
        candidate.value = std::move(folder);
        candidate.fromVariable = true;
    }

    // Defaults that no link redirects settle first, so a base linked into
    // another is the one found unfit, whichever way the link points.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& source : kBaseSources) {
            const int index = static_cast<int>(source.which);
            const auto& candidate = candidates[index];
            const bool plain = !candidate.fromVariable &&
                               candidate.fallback == standardizePath(home_ + source.fallback, {});
            if (plain == (pass == 0)) order.push_back(index);
        }
    }
    std::vector<std::string> settled;
    auto againstOthers = [&](const std::string& folder) -> std::optional<std::string> {
        const auto id = identityOf(folder);
        for (const auto& other : settled) {
            if (isAtOrBelow(folder, other) || isAtOrBelow(other, folder) || (id && id == identityOf(other))) {
                return "it is, lies in or holds another base folder";
            }
        }
        return std::nullopt;
    };
    for (int index : order) {
        const auto& source = kBaseSources[index];
        auto& candidate = candidates[index];
        if (candidate.fromVariable) {
            if (auto why = againstOthers(candidate.value)) {
                candidate.note = "is set to " + candidate.value + ", but " + *why;
                candidate.value = candidate.fallback;
                candidate.fromVariable = false;
            }
        }
        std::string unfit;
        if (!candidate.fromVariable) {
            if (auto why = fixedReason(candidate.value)) {
                unfit = *why;
            } else if (auto other = againstOthers(candidate.value)) {
                unfit = *other;
            }
        }
        bases.paths[index] = candidate.value;
        bases.fit[index] = unfit.empty();
        if (unfit.empty()) settled.push_back(candidate.value);

        const std::string variable = source.variable;
        if (!unfit.empty()) {
            placesLog().error("{} leads to {}, but {}{}: nothing is offered or removed below it", pub(variable),
                              priv(candidate.value), pub(unfit),
                              priv(candidate.note.empty() ? std::string() : " (the variable " + candidate.note + ")"));
        } else if (!candidate.note.empty()) {
            placesLog().error("{} {}; {} applies instead", pub(variable), priv(candidate.note), priv(candidate.value));
        }
    }

    return bases;
}

}  // namespace placePaths

}  // namespace vantry
