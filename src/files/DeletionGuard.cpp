#include "files/DeletionGuard.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "files/FootprintSurface.h"
#include "platform/PathResolution.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace vantry {

namespace {

using Kind = DeletionGuard::Refusal::Kind;

// Drops one final "/" of a path that is longer than "/".
std::string withoutFinalSlash(std::string_view path) {
    if (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// The form refusal tests compare: one final "/" dropped, letter case folded,
// Unicode composed (a decomposed spelling names the same folder to a person).
std::string normalised(std::string_view path) { return composed(lowercased(composed(withoutFinalSlash(path)))); }

void appendOnce(std::vector<std::string>& list, std::string entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(std::move(entry));
}

// Device and inode of an existing folder (links followed).
std::optional<std::pair<std::uint64_t, std::uint64_t>> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(info.st_dev, info.st_ino);
}

std::vector<std::string> ownedComponents(std::string_view path) {
    std::vector<std::string> result;
    for (auto component : pathComponents(path)) result.emplace_back(component);
    return result;
}

struct PreparedPath {
    std::string text;
    std::vector<std::string> components;

    explicit PreparedPath(std::string value) : text(std::move(value)), components(ownedComponents(text)) {}

    // Equal, or the entry's components begin this path's components.
    bool isAtOrBelow(const PreparedPath& entry) const {
        if (entry.text == text) return true;
        if (entry.components.size() >= components.size()) return false;
        return std::equal(entry.components.begin(), entry.components.end(), components.begin());
    }
};

struct ProtectedEntry {
    PreparedPath key;
    std::string name;
    const ProtectedHomeFolder* profile = nullptr;  // a browser profile folder, whose caches may go
};

// The browser profile folder an entry is, if any.
const ProtectedHomeFolder* profileFolderOf(const std::string& entry, const std::vector<ProtectedHomeFolder>& folders) {
    for (const auto& folder : folders) {
        if (folder.path == entry && !folder.cacheFolders.empty()) return &folder;
    }
    return nullptr;
}

std::string protectedName(const std::string& entry) {
    auto components = pathComponents(entry);
    if (components.empty()) return entry;
    if (components.back() == "/") return "the system";
    return std::string(components.back());
}

// The path as the system names it when it lies under the test system root.
std::optional<std::string> systemView(const std::string& path, const std::string& root) {
    if (root.empty()) return std::nullopt;
    if (path == root) return "/";
    if (path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/') {
        return path.substr(root.size());
    }
    return std::nullopt;
}

}  // namespace

std::string DeletionGuard::Refusal::Kind::id() const {
    switch (value) {
        case Case::topLevelOfDisk: return "top-level-of-disk";
        case Case::topOfMountedDisk: return "top-of-mounted-disk";
        case Case::folderMacOSExpects: return "folder-macos-expects";
        case Case::insideProtected: return "inside-protected(" + name + ")";
        case Case::outsideCleanupScope: return "outside-cleanup-scope";
    }
    return {};
}

std::string DeletionGuard::Refusal::id() const { return path + '\x01' + kind.id(); }

std::string DeletionGuard::Refusal::reason() const {
    switch (kind.value) {
        case Kind::Case::topLevelOfDisk: return "It sits at the top level of a disk";
        case Kind::Case::topOfMountedDisk: return "It's the top of a mounted disk";
        case Kind::Case::folderMacOSExpects: return "It's a folder the system expects to exist";
        case Kind::Case::insideProtected: return "It's inside " + kind.name;
        case Kind::Case::outsideCleanupScope: return "It's outside everywhere this cleanup may touch";
    }
    return {};
}

DeletionGuard::Lists DeletionGuard::Lists::build(const Places& places) {
    Lists lists;
    lists.places = std::make_shared<const Places>(places);
    const std::string& home = places.home();
    const std::string& systemRoot = places.systemRoot();

    auto resolved = [](const std::string& path) { return resolveSymbolicLinks(path); };
    auto system = [&](std::string_view path) { return systemRoot + std::string(path); };
    // System paths as reached through the system root, and, under a test
    // root, the real ones as well.
    auto addSystem = [&](std::vector<std::string>& list, std::string_view path) {
        appendOnce(list, resolved(system(path)));
        if (!systemRoot.empty()) appendOnce(list, resolved(std::string(path)));
    };
    auto addHome = [&](std::vector<std::string>& list, const char* suffix) { list.push_back(resolved(home + suffix)); };

    auto& expected = lists.expectedFolders;
    for (const char* path : {"/", "/Applications", "/Applications/Utilities", "/Library", "/System", "/Users", "/Volumes",
                             "/private", "/private/var", "/private/tmp", "/var", "/tmp", "/opt"}) {
        addSystem(expected, path);
    }
    expected.push_back(resolved(home));
    for (const char* suffix : {"/Applications", "/Library", "/.config"}) addHome(expected, suffix);
    for (const auto& path : FootprintSurface::paths(home)) expected.push_back(resolved(path));
    const std::string volumes = system("/Volumes");
    for (const auto& name : listFolderNames(volumes)) expected.push_back(resolved(volumes + "/" + name));

    auto& always = lists.alwaysProtected;
    for (const char* path : {"/System", "/bin", "/sbin", "/usr", "/etc", "/private/etc", "/dev", "/cores", "/Network"}) {
        addSystem(always, path);
    }
    for (const char* suffix :
         {"/.Trash", "/.ssh", "/.gnupg", "/Library/Mobile Documents", "/Library/CloudStorage", "/Library/Keychains",
          "/Library/Mail", "/Library/Messages", "/Library/Photos", "/Library/Safari", "/Library/Contacts",
          "/Library/Calendars", "/Library/Reminders", "/Library/Accounts", "/Library/Passes"}) {
        addHome(always, suffix);
    }
    // The trees a Linux system keeps for itself, as the path policy has them.
    for (auto path : kLinuxSystemTrees) addSystem(always, path);
    // The keyrings and wallets, mail stores, password store, ~/.local/bin
    // and browser profiles, as the place table names them.
    for (const auto& folder : protectedHomeFolders(places)) appendOnce(always, folder.path);
    for (const auto& store : homePackageStores(places)) appendOnce(always, store);
    // The desktop's own folders of the bases stay where they are, and so do
    // the bases themselves, a variable set aside for removal included.
    for (const auto& folder : standardHomeFolders(places)) appendOnce(expected, folder);
    for (BaseFolder which : {BaseFolder::config, BaseFolder::data, BaseFolder::cache, BaseFolder::state}) {
        for (const auto& base : protectedBases(places, which)) appendOnce(expected, base);
    }

    auto& personal = lists.personalFolders;
    for (const char* name : {"/Desktop", "/Documents", "/Downloads", "/Movies", "/Music", "/Pictures", "/Public"}) {
        addHome(personal, name);
    }
    // Every folder of user-dirs.dirs (Templates, a localised name, one
    // outside the home) is the user's as much as those above.
    for (const auto& folder : places.userFolders()) appendOnce(personal, folder);

    // Every counterpart of an expected or protected place stands where the
    // place does.
    std::vector<std::string> linuxEntries;
    for (Place place : allPlaces()) {
        if (place == Place::temporaryItems || place == Place::volumes) continue;  // read at each screen
        const std::string key = normalised(resolved(places.literal(place)));
        for (auto* list : {&expected, &always, &personal}) {
            bool listed = std::any_of(list->begin(), list->end(),
                                      [&](const std::string& entry) { return normalised(entry) == key; });
            if (!listed) continue;
            for (const auto& counterpart : places.counterparts(place)) {
                std::string entry = resolved(counterpart);
                appendOnce(*list, entry);
                linuxEntries.push_back(std::move(entry));
            }
            break;
        }
    }
    // The folders that hold these places (~/.local, ~/.var...) may not go as
    // a whole either, as ~/Library may not for the keychains.
    const PreparedPath homeKey(normalised(resolved(home)));
    for (const auto& entry : linuxEntries) {
        for (std::string folder = entry;;) {
            auto slash = folder.rfind('/');
            if (slash == std::string::npos || slash == 0) break;
            folder.erase(slash);
            PreparedPath key(normalised(folder));
            if (key.components.size() < 3 || homeKey.isAtOrBelow(key)) break;  // home and above are judged already
            appendOnce(expected, folder);
        }
    }

    for (const auto& entry : lists.protectedList()) {
        if (auto identity = identityOf(entry)) lists.protectedIdentities.push_back({identity->first, identity->second, entry});
    }
    return lists;
}

std::vector<std::string> DeletionGuard::Lists::protectedList() const {
    std::vector<std::string> list = alwaysProtected;
    list.insert(list.end(), personalFolders.begin(), personalFolders.end());
    return list;
}

const DeletionGuard::Lists& DeletionGuard::lists() {
    static const Lists processLists = Lists::build(Places::current());
    return processLists;
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<RemovalTarget>& targets,
                                               const std::vector<std::string>& scopeRoots) {
    return screen(targets, scopeRoots, lists());
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<std::string>& paths,
                                               const std::vector<std::string>& scopeRoots) {
    return screen(paths, scopeRoots, lists());
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<std::string>& paths,
                                               const std::vector<std::string>& scopeRoots, const Lists& lists) {
    // The door: each path resolved once, then judged as its target.
    return screen(RemovalTarget::resolveAll(paths, nullptr), scopeRoots, lists);
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<RemovalTarget>& targets,
                                               const std::vector<std::string>& scopeRoots, const Lists& lists) {
    const Places& places = lists.places ? *lists.places : Places::current();
    std::vector<PreparedPath> expected;
    for (const auto& entry : lists.expectedFolders) expected.emplace_back(normalised(entry));
    const auto profiles = protectedHomeFolders(places);
    std::vector<ProtectedEntry> protectedEntries;
    for (const auto& entry : lists.protectedList()) {
        protectedEntries.push_back({PreparedPath(normalised(entry)), protectedName(entry), profileFolderOf(entry, profiles)});
    }
    auto identities = lists.protectedIdentities;
    // Read on every screen, so a disk mounted later is covered too, and so
    // is the Trash on it.
    std::set<std::string> mountPoints;
    for (const auto& point : places.mountPoints()) {
        mountPoints.insert(normalised(point));  // the kernel's spelling is standard
        const std::string top = point == "/" ? std::string() : point;
        const std::string uid = std::to_string(places.uid());
        for (std::string trash : {top + "/.Trash", top + "/.Trash-" + uid}) {
            protectedEntries.push_back({PreparedPath(normalised(trash)), protectedName(trash)});
            if (auto identity = identityOf(trash)) identities.push_back({identity->first, identity->second, trash});
        }
    }
    // Scope roots are compared with their exact letter case: on a
    // case-sensitive disk another spelling is another place.
    std::vector<PreparedPath> scope;
    for (const auto& root : scopeRoots) {
        std::string expanded = expandTilde(root);
        if (expanded.empty() || expanded.front() != '/' || expanded.find('\0') != std::string::npos) continue;
        scope.emplace_back(withoutFinalSlash(resolveSymbolicLinks(expanded)));
    }

    // Whether a protected entry covers a path at or below it: /run does not
    // cover the user's files on a volume mounted below /run/media.
    auto covers = [](const PreparedPath& entry, const PreparedPath& path) {
        return !liesOnRemovableVolume(entry.text, path.text);
    };

    // The protected folder, if any, that an existing folder on the path is
    // (through a bind mount or another way the names do not show).
    auto protectedByIdentity = [&](const std::string& key, const PreparedPath& folded) -> std::optional<std::string> {
        if (identities.empty()) return std::nullopt;
        std::string prefix;
        for (auto component : pathComponents(key)) {
            if (component == "/") continue;
            prefix += "/";
            prefix += component;
            auto identity = identityOf(prefix);
            if (!identity) break;  // nothing exists below a missing folder
            for (const auto& entry : identities) {
                if (entry.device != identity->first || entry.inode != identity->second) continue;
                // The profile's own caches, reached by another way, still go.
                const auto* profile = profileFolderOf(entry.entry, profiles);
                if (profile && profile->isProfileCache(entry.entry + key.substr(prefix.size()))) continue;
                if (covers(PreparedPath(normalised(entry.entry)), folded)) return protectedName(entry.entry);
            }
        }
        return std::nullopt;
    };

    auto judge = [&](const std::string& key) -> std::optional<Kind> {
        PreparedPath folded(normalised(key));
        std::vector<PreparedPath> views{folded};
        if (auto system = systemView(key, places.systemRoot())) views.emplace_back(normalised(*system));
        for (const auto& view : views) {
            if (view.components.size() < 3) return Kind::topLevelOfDisk();
        }
        for (const auto& view : views) {
            if (view.components.size() == 3 && view.components[1] == "volumes") return Kind::topOfMountedDisk();
            if (mountPoints.contains(view.text)) return Kind::topOfMountedDisk();
        }
        for (const auto& entry : expected) {
            if (entry.text == folded.text) return Kind::folderMacOSExpects();
        }
        for (const auto& entry : protectedEntries) {
            if (!folded.isAtOrBelow(entry.key) || !covers(entry.key, folded)) continue;
            if (entry.profile && entry.profile->isProfileCache(key)) continue;
            return Kind::insideProtected(entry.name);
        }
        if (auto name = protectedByIdentity(key, folded)) return Kind::insideProtected(*name);
        PreparedPath exact(withoutFinalSlash(key));
        for (const auto& root : scope) {
            if (exact.isAtOrBelow(root)) return std::nullopt;
        }
        return Kind::outsideCleanupScope();
    };

    Screening result;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const RemovalTarget& target = targets[index];
        const std::string& display = target.expanded;
        std::optional<Kind> refusal;
        if (display.empty() || display.front() != '/' || display.find('\0') != std::string::npos) {
            // A relative path would be acted on wherever the remover stands,
            // and no name on a disk holds a NUL. A name with another control
            // character is judged as any other, as the screen and the act
            // judge it.
            refusal = Kind::outsideCleanupScope();
        } else {
            // Judge what a remover acts on (the door's standard spelling, the
            // last name as the kernel takes it), the folder a bind mount shows
            // there, and what the path leads to; all must pass. A link that
            // leads nowhere has no target to protect, and the door leaves it
            // without one.
            refusal = judge(target.standard);
            if (!refusal && target.source != target.standard && !target.source.empty()) refusal = judge(target.source);
            if (!refusal && target.leadsTo) refusal = judge(*target.leadsTo);
        }
        if (refusal) {
            result.refused.push_back({display, std::move(*refusal)});
        } else {
            result.allowed.push_back(display);
            result.allowedTargets.push_back(index);
        }
    }

    if (!result.refused.empty()) {
        std::set<std::string> kinds;
        for (const auto& refusal : result.refused) kinds.insert(refusal.kind.id());
        std::string joined;
        for (const auto& kind : kinds) joined += (joined.empty() ? "" : "; ") + kind;
        Log("deletion-safety")
            .error("refused {} of {} path(s) before disposal — {}", result.refused.size(), targets.size(), joined);
    }
    return result;
}

std::vector<std::string> DeletionGuard::defaultScope() { return defaultScope(Places::current().home()); }

std::vector<std::string> DeletionGuard::defaultScope(const std::string& home) {
    std::vector<std::string> scope{SystemRoot::resolve("/Applications"), SystemRoot::resolve("/Applications/Utilities"),
                                   home + "/Applications"};
    auto places = FootprintSurface::places(home);
    scope.insert(scope.end(), places.begin(), places.end());
    return scope;
}

std::vector<std::string> DeletionGuard::homeScope() { return homeScope(Places::current().home()); }

std::vector<std::string> DeletionGuard::homeScope(const std::string& home) {
    std::vector<std::string> scope{home};
    for (auto& surface : FootprintSurface::catalog(home)) {
        if (surface.domain.starts_with("Darwin")) scope.push_back(std::move(surface.path));
    }
    return scope;
}

}  // namespace vantry
