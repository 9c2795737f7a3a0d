#include "platform/Places.h"

#include "base/PathText.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/PlaceFitness.h"
#include "platform/PathStandardization.h"
#include "platform/QuietFile.h"
#include "platform/SystemRoot.h"
#include "platform/WorkTrees.h"
#include "platform/linux/PlacePaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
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

// Whether a resolved base folder is or lies where the system keeps its own
// files. A folder below one of `shared` (the temporary folders, the runtime
// folder) is the user's to judge by its owner.
bool isSystemPlace(const std::string& folder, const std::string& home, const std::string& systemRoot,
                   const std::vector<std::string>& shared) {
    const bool belowHome = folder.size() > home.size() && isAtOrBelow(folder, home);
    std::vector<std::string> views{folder};
    if (!systemRoot.empty() && folder.size() > systemRoot.size() && isAtOrBelow(folder, systemRoot)) {
        views.push_back(folder.substr(systemRoot.size()));
    }
    const bool belowShared = std::any_of(shared.begin(), shared.end(), [&](const std::string& root) {
        return folder.size() > root.size() && isAtOrBelow(folder, root);
    });
    for (const auto& view : views) {
        for (auto system : kSystemFolders) {
            if (view == system) return true;
        }
        if (belowHome || belowShared) continue;  // root's home lies in /root
        for (auto tree : kLinuxSystemTrees) {
            if (isAtOrBelow(view, std::string(tree))) return true;
        }
    }
    return false;
}

struct BaseSource {
    BaseFolder which;
    const char* variable;
    const char* fallback;  // below the home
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

// Whether a base folder cannot be reached as one: a file, a link that leads
// nowhere or round in a loop, a path that cannot be looked into. A folder
// not made yet can be.
bool unreachableFolder(const std::string& folder) {
    struct stat facts {};
    if (::stat(folder.c_str(), &facts) == 0) return !S_ISDIR(facts.st_mode);
    if (errno != ENOENT) return true;
    struct stat own {};
    return ::lstat(folder.c_str(), &own) == 0;
}

// The Cache Directory Tagging signature that opens a valid CACHEDIR.TAG.
constexpr std::string_view kCacheTagSignature = "Signature: 8a477f597d28d172789f06886806bc55";

bool carriesCacheTag(const std::string& folder) {
    const std::string tag = folder + "/CACHEDIR.TAG";
    struct stat facts {};
    if (::lstat(tag.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
    QuietFile file(tag, false);
    auto prefix = file.isOpen() ? file.readPrefix(kCacheTagSignature.size()) : std::nullopt;
    return prefix && std::string_view(prefix->data(), prefix->size()) == kCacheTagSignature;
}

// Whether a folder below the home is hidden: its own name or a folder
// between it and the home begins with ".".
bool isHiddenBelow(const std::string& folder, const std::string& home) {
    if (folder.size() <= home.size() + 1 || !isAtOrBelow(folder, home)) return false;
    const std::string_view rest = std::string_view(folder).substr(home.size() + (home == "/" ? 0 : 1));
    for (std::size_t start = 0; start < rest.size();) {
        if (rest[start] == '.') return true;
        const auto slash = rest.find('/', start);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return false;
}

// Whether the folder and every folder between it and `root` belong to `uid`.
bool ownedAllTheWay(const std::string& folder, const std::string& root, uid_t uid) {
    for (std::string step = folder; step.size() > root.size();) {
        struct stat facts {};
        if (::lstat(step.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != uid) return false;
        step = step.substr(0, step.rfind('/'));
    }
    return true;
}

// The parent of a Firefox profile root (".mozilla/firefox" -> ".mozilla"),
// which holds the profiles' other files too.
std::string firefoxHome(const std::string& root) {
    auto slash = root.rfind('/');
    return slash == std::string::npos || slash == 0 ? root : root.substr(0, slash);
}

}  // namespace

std::string_view baseVariable(BaseFolder which) { return kBaseSources[static_cast<int>(which)].variable; }

std::string_view baseDefault(BaseFolder which) { return kBaseSources[static_cast<int>(which)].fallback + 1; }

std::string setAsideSentence(const SetAsideBase& base) {
    // The default lies directly below the home: "<home>/.cache".
    const std::string_view suffix = baseDefault(base.which);
    const std::string home = base.fallback.size() > suffix.size() + 1
                                 ? base.fallback.substr(0, base.fallback.size() - suffix.size() - 1)
                                 : std::string();
    const std::string variable(baseVariable(base.which));
    const std::string fallback = homeAbbreviated(base.fallback, home);
    std::string given;
    std::string stillRead;
    if (base.givenUnfit) {
        const std::string value = homeAbbreviated(base.givenResolved.empty() ? base.given : base.givenResolved, home);
        given = variable + " points at " + value + ", " + std::string(baseUnfitnessPhrase(*base.givenUnfit));
        const bool usable = *base.givenUnfit != BaseUnfitness::notAbsolute && *base.givenUnfit != BaseUnfitness::unreachable;
        if (!usable) {
            stillRead = "; it reads nothing there";
        } else if (base.which == BaseFolder::data) {
            stillRead = "; it still reads and empties the Trash in " + value;
        } else if (base.which == BaseFolder::config) {
            stillRead = "; it still reads settings there";
        }
    }
    if (!base.fallbackUnfit) return given + ", so Vantry cleans " + fallback + " instead" + stillRead + ".";
    const std::string why(baseUnfitnessPhrase(*base.fallbackUnfit));
    const std::string leads = base.fallbackResolved == base.fallback || base.fallbackResolved.empty()
                                  ? fallback + " is " + why
                                  : fallback + " leads to " + homeAbbreviated(base.fallbackResolved, home) + ", " + why;
    if (given.empty()) return leads + ", so Vantry cleans nothing there.";
    return given + ", and " + leads + ", so Vantry cleans neither" + stillRead + ".";
}

std::string_view baseUnfitnessPhrase(BaseUnfitness why) {
    switch (why) {
        case BaseUnfitness::notAbsolute: return "not a full path";
        case BaseUnfitness::unreachable: return "a folder that cannot be reached";
        case BaseUnfitness::homeOrAbove: return "your home folder or a folder above it";
        case BaseUnfitness::localFolder: return "the folder that holds the other base folders";
        case BaseUnfitness::anotherBase: return "a folder that is, holds or lies in another base folder";
        case BaseUnfitness::userFolder: return "a folder that is, holds or lies in one of your personal folders";
        case BaseUnfitness::guarded: return "a folder that is, holds or lies in a folder Vantry always protects";
        case BaseUnfitness::systemFolder: return "a folder of the system";
        case BaseUnfitness::workTree: return "a folder in or holding a version-control work tree";
        case BaseUnfitness::ownFolder: return "a folder of your own";
        case BaseUnfitness::notOwned: return "a shared folder that is not yours alone";
        case BaseUnfitness::unmarked: return "a folder not marked as a cache";
    }
    return "a folder of your own";
}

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
    const std::string& base = places.judgedBases_[static_cast<int>(which)];
    auto standsFor = [&](Place place) -> std::optional<std::string> {
        auto list = places.counterparts(place);
        if (base.empty() || std::find(list.begin(), list.end(), base) == list.end()) return std::nullopt;
        return base;
    };
    switch (which) {
        case BaseFolder::config: return standsFor(Place::userPreferences);
        case BaseFolder::data: return standsFor(Place::userApplicationSupport);
        case BaseFolder::cache: return standsFor(Place::userCaches);
        case BaseFolder::state: return standsFor(Place::userLogs);
    }
    return std::nullopt;
}

std::optional<BaseHolding> baseHolding(const Places& places, std::string_view path) {
    constexpr BaseFolder kEveryBase[] = {BaseFolder::cache, BaseFolder::state, BaseFolder::data, BaseFolder::config};
    const std::string given(path);
    for (BaseFolder which : kEveryBase) {
        if (auto folder = removableBase(places, which); folder && isAtOrBelow(given, *folder)) {
            return BaseHolding{which, std::move(*folder), true};
        }
    }
    for (BaseFolder which : kEveryBase) {
        const std::string& folder = places.readingBase(which);
        if (!folder.empty() && isAtOrBelow(given, folder)) return BaseHolding{which, folder, false};
    }
    return std::nullopt;
}

std::vector<std::string> protectedBases(const Places& places, BaseFolder which) {
    std::vector<std::string> bases;
    appendOnceIfSet(bases, resolved(places.home() + kBaseSources[static_cast<int>(which)].fallback));
    appendOnceIfSet(bases, places.readingBase(which));
    if (auto removable = removableBase(places, which)) appendOnceIfSet(bases, *removable);
    return bases;
}

std::string readingBaseNow(BaseFolder which) {
    const char* value = std::getenv(kBaseSources[static_cast<int>(which)].variable);
    return placePaths::readingBaseFolder(which, value ? value : "", resolved(homeFolder()));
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

// `origins`, when given, gets for each folder the base whose default or
// value placed it (BaseFolder order), or -1 for the home.
std::vector<ProtectedHomeFolder> protectedFoldersFor(const std::string& home, const std::vector<std::string>& data,
                                                     const std::vector<std::string>& config,
                                                     std::vector<int>* origins = nullptr) {
    constexpr int kHome = -1;
    constexpr int kConfig = static_cast<int>(BaseFolder::config);
    constexpr int kData = static_cast<int>(BaseFolder::data);
    std::vector<ProtectedHomeFolder> folders;
    auto add = [&](std::string path, int origin, std::vector<std::string> roots = {},
                   std::vector<std::string> caches = {}) {
        for (auto& folder : folders) {
            if (folder.path != path) continue;
            for (auto& root : roots) appendOnceIfSet(folder.profileRoots, std::move(root));
            return;
        }
        folders.push_back({std::move(path), std::move(roots), std::move(caches)});
        if (origins) origins->push_back(origin);
    };
    for (const char* name : {"/.ssh", "/.gnupg", "/.password-store", "/.local/bin", "/.thunderbird"}) {
        add(resolved(home + name), kHome);
    }
    for (const std::string& base : data) {
        for (const char* name : {"/keyrings", "/kwalletd", "/evolution"}) add(resolved(base + name), kData);
    }
    for (const std::string& base : config) add(resolved(base + "/evolution"), kConfig);
    for (const std::string& base : config) {
        const std::string real = resolved(base);
        for (const auto& browser : placePaths::browserRoots(home, base, std::nullopt)) {
            for (const auto& root : browser.profileRoots) {
                const int origin = isAtOrBelow(root, real) ? kConfig : kHome;
                add(browser.firefox ? firefoxHome(root) : root, origin, {root},
                    browser.firefox ? firefoxProfileCacheFolders() : chromiumProfileCacheFolders());
            }
        }
    }
    return folders;
}

}  // namespace

std::vector<ProtectedHomeFolder> protectedHomeFolders(const Places& places) {
    return protectedFoldersFor(places.home(), protectedBases(places, BaseFolder::data),
                               protectedBases(places, BaseFolder::config));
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
    std::vector<std::string> folders;
    auto add = [&](BaseFolder which, std::span<const char* const> names) {
        for (const auto& base : protectedBases(places, which))
            for (const char* name : names) appendOnceIfSet(folders, resolved(base + "/" + name));
    };
    add(BaseFolder::data, kData);
    add(BaseFolder::config, kConfig);
    add(BaseFolder::state, kState);
    return folders;
}

std::vector<std::string> homePackageStores(const Places& places) {
    std::vector<std::string> stores;
    for (const auto& base : protectedBases(places, BaseFolder::data)) {
        appendOnceIfSet(stores, resolved(base + "/flatpak"));
    }
    return stores;
}

namespace placePaths {

SettledBases settleBaseFolders(const std::string& home_, const std::string& systemRoot_,
                               const std::array<std::string, 4>& given, const std::string& runtimeDir, uid_t uid,
                               const std::string& mountTableRoot) {
    SettledBases bases;
    std::array<std::string, 4> spelled;   // the defaults as the home spells them
    std::array<std::string, 4> defaults;  // what they resolve to
    for (const auto& source : kBaseSources) {
        const int index = static_cast<int>(source.which);
        spelled[index] = home_ + source.fallback;
        defaults[index] = resolved(spelled[index]);
    }

    // What no base may be, lie in or hold, placed by the defaults: the
    // guard's folders of the home, the Trash and the home's package store,
    // each with the base whose default placed it.
    struct Guarded {
        std::string path;
        int origin;
    };
    std::vector<Guarded> guarded;
    std::vector<int> origins;
    const auto protectedFolders = protectedFoldersFor(home_, {defaults[1]}, {defaults[0]}, &origins);
    for (std::size_t index = 0; index < protectedFolders.size(); ++index) {
        guarded.push_back({protectedFolders[index].path, origins[index]});
    }
    guarded.push_back({resolved(home_ + "/.Trash"), -1});
    for (const char* name : {"/Trash", "/flatpak"}) guarded.push_back({resolved(defaults[1] + name), 1});

    std::vector<std::string> userFolders;
    for (auto name : kPersonalFolders) appendOnceIfSet(userFolders, resolved(home_ + std::string(name)));
    auto addUserDirs = [&](const std::string& config) {
        for (const auto& [key, folder] : placePaths::readUserDirs(config + "/user-dirs.dirs", home_)) {
            if (!isAtOrBelow(home_, folder)) appendOnceIfSet(userFolders, folder);
        }
    };
    addUserDirs(defaults[0]);
    if (given[0].starts_with('/')) addUserDirs(resolved(given[0]));
    const std::string local = resolved(home_ + "/.local");

    // The shared folders below which a folder of the user's own may be a base.
    std::vector<std::string> shared;
    for (const char* folder : {"/tmp", "/var/tmp", "/var/cache"}) appendOnceIfSet(shared, resolved(systemRoot_ + folder));
    if (runtimeDir.starts_with('/')) appendOnceIfSet(shared, resolved(runtimeDir));

    // A bind mount keeps its path: the folder it shows is known by identity.
    std::vector<Identity> homeAndAbove;
    for (std::string folder = home_;;) {
        if (auto id = identityOf(folder)) homeAndAbove.push_back(*id);
        if (folder == "/" || folder.empty()) break;
        auto slash = folder.rfind('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    std::vector<Identity> userIdentities;
    for (const auto& folder : userFolders) {
        if (auto id = identityOf(folder)) userIdentities.push_back(*id);
    }
    std::vector<Identity> guardedIdentities;
    for (const auto& folder : guarded) {
        if (auto id = identityOf(folder.path)) guardedIdentities.push_back(*id);
    }
    const auto localIdentity = identityOf(local);
    auto isOneOf = [](const std::optional<Identity>& id, const std::vector<Identity>& list) {
        return id && std::find(list.begin(), list.end(), *id) != list.end();
    };

    // The one judgement of a resolved folder standing for base `index`,
    // other bases aside: the exclusions first, then the allow-list.
    auto judgeFolder = [&](const std::string& folder, int index) -> std::optional<BaseUnfitness> {
        using U = BaseUnfitness;
        const bool ownDefault = folder == defaults[index];
        // A folder not made yet holds nothing and is judged by its path (its
        // owner and its tag need it there); one that cannot be reached
        // cannot be judged at all.
        if (unreachableFolder(folder)) return U::unreachable;
        struct stat facts {};
        const bool present = ::stat(folder.c_str(), &facts) == 0;
        const std::optional<Identity> id =
            present ? std::optional<Identity>(Identity{facts.st_dev, facts.st_ino}) : std::nullopt;
        if (isAtOrBelow(home_, folder) || isOneOf(id, homeAndAbove)) return U::homeOrAbove;
        if (folder == local || (id && id == localIdentity)) return U::localFolder;
        for (const auto& user : userFolders) {
            if (isAtOrBelow(folder, user) || isAtOrBelow(user, folder)) return U::userFolder;
        }
        if (isOneOf(id, userIdentities)) return U::userFolder;
        for (const auto& kept : guarded) {
            if (isAtOrBelow(folder, kept.path)) return U::guarded;
            // The configuration default holds the browsers' profiles, the
            // data default the keyrings: the guard keeps them there.
            if (isAtOrBelow(kept.path, folder) && !(ownDefault && kept.origin == index)) return U::guarded;
        }
        if (isOneOf(id, guardedIdentities)) return U::guarded;
        if (isSystemPlace(folder, home_, systemRoot_, shared)) return U::systemFolder;
        const bool belowHome = folder.size() > home_.size() && isAtOrBelow(folder, home_);
        // A folder the base was pointed at that holds work trees among its
        // entries is a folder of projects. The default itself is where tools
        // keep their own clones as caches: it is judged as a folder, and
        // `neverACache` keeps what of it holds a work tree out item by item.
        const bool plainDefault = folder == spelled[index];
        if ((present && holdsWorkTree(folder, plainDefault ? 0 : 1)) || liesInWorkTree(folder, belowHome ? home_ : "/")) {
            return U::workTree;
        }
        if (plainDefault) return std::nullopt;  // the default, where no link leads elsewhere
        if (belowHome && isHiddenBelow(folder, home_)) return std::nullopt;
        if (present && carriesCacheTag(folder)) return std::nullopt;
        if (belowHome) return U::ownFolder;
        for (const auto& root : shared) {
            if (folder.size() > root.size() && isAtOrBelow(folder, root)) {
                return present && ownedAllTheWay(folder, root, uid) ? std::nullopt : std::optional(U::notOwned);
            }
        }
        return U::unmarked;
    };
    // A folder a bind mount shows is the bound folder: judged where the
    // mount table shows that folder itself, never as the default it stands
    // at (~/Documents/work bound onto ~/.cache is ~/Documents/work).
    const auto mounts = MountTable::read(mountTableRoot);
    auto judge = [&](const std::string& folder, int index) -> std::optional<BaseUnfitness> {
        const std::string shown = throughBindMounts(folder, mounts);
        return judgeFolder(shown, index);
    };

    struct Candidate {
        std::string value;  // what stands for the base so far
        bool fromVariable = false;
        SetAsideBase aside;
    };
    std::array<Candidate, 4> candidates;
    for (const auto& source : kBaseSources) {
        const int index = static_cast<int>(source.which);
        auto& candidate = candidates[index];
        candidate.value = defaults[index];
        candidate.aside.which = source.which;
        candidate.aside.fallback = spelled[index];
        candidate.aside.fallbackResolved = defaults[index];
        bases.reading[index] = readingBaseFolder(source.which, given[index], home_);
        // An empty variable is an unset one.
        const std::string& value = given[index];
        if (value.empty()) continue;
        candidate.aside.given = value;
        if (!value.starts_with('/')) {
            candidate.aside.givenUnfit = BaseUnfitness::notAbsolute;
            continue;
        }
        candidate.aside.givenResolved = resolved(value);
        if (auto why = judge(candidate.aside.givenResolved, index)) {
            candidate.aside.givenUnfit = why;
            continue;
        }
        candidate.value = candidate.aside.givenResolved;
        candidate.fromVariable = true;
    }

    // Defaults that no link redirects settle first, so a base linked into
    // another is the one found unfit, whichever way the link points.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& source : kBaseSources) {
            const int index = static_cast<int>(source.which);
            const auto& candidate = candidates[index];
            const bool plain = !candidate.fromVariable && defaults[index] == spelled[index];
            if (plain == (pass == 0)) order.push_back(index);
        }
    }
    std::vector<std::string> settled;
    auto againstOthers = [&](const std::string& folder) {
        const auto id = identityOf(folder);
        for (const auto& other : settled) {
            if (isAtOrBelow(folder, other) || isAtOrBelow(other, folder) || (id && id == identityOf(other))) return true;
        }
        return false;
    };
    for (int index : order) {
        auto& candidate = candidates[index];
        auto& aside = candidate.aside;
        if (candidate.fromVariable && againstOthers(candidate.value)) {
            aside.givenUnfit = BaseUnfitness::anotherBase;
            candidate.value = defaults[index];
            candidate.fromVariable = false;
        }
        if (!candidate.fromVariable) {
            aside.fallbackUnfit = judge(candidate.value, index);
            if (!aside.fallbackUnfit && againstOthers(candidate.value)) aside.fallbackUnfit = BaseUnfitness::anotherBase;
        }
        bases.paths[index] = candidate.value;
        bases.fit[index] = !aside.fallbackUnfit;
        if (bases.fit[index]) settled.push_back(candidate.value);
        if (!aside.givenUnfit && !aside.fallbackUnfit) continue;

        // One line for the base, whichever of its two was set aside, in the
        // words the page says it in.
        placesLog().error("{} set aside: {}", pub(std::string(kBaseSources[index].variable)),
                          priv(setAsideSentence(aside)));
        bases.setAside.push_back(aside);
    }
    std::sort(bases.setAside.begin(), bases.setAside.end(),
              [](const SetAsideBase& a, const SetAsideBase& b) { return a.which < b.which; });
    bases.userFolders = std::move(userFolders);
    return bases;
}

std::string readingBaseFolder(BaseFolder which, const std::string& given, const std::string& home) {
    if (given.starts_with('/')) {
        std::string folder = resolved(given);
        if (!unreachableFolder(folder)) return folder;
    }
    return resolved(home + kBaseSources[static_cast<int>(which)].fallback);
}

}  // namespace placePaths

}  // namespace vantry
