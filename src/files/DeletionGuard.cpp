#include "files/DeletionGuard.h"

#include "apps/FootprintSurface.h"
#include "files/PathResolution.h"
#include "model/TextCase.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/OwnFolders.h"
#include "platform/SystemRoot.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

namespace vantry {

namespace {

using Kind = DeletionGuard::Refusal::Kind;

// Drops one final "/" of a path that is longer than "/".
std::string withoutFinalSlash(std::string_view path) {
    if (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// The form refusal tests compare: one final "/" dropped, letter case folded.
std::string normalised(std::string_view path) { return lowercased(withoutFinalSlash(path)); }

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
};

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

// The XDG user folders that stand for the personal folders, in the order
// Desktop, Documents, Downloads, Movies (Videos), Music, Pictures, Public.
std::vector<std::string> xdgPersonalFolders(const std::string& home, const std::vector<std::string>& files) {
    static constexpr const char* keys[] = {"XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR",
                                           "XDG_VIDEOS_DIR",  "XDG_MUSIC_DIR",     "XDG_PICTURES_DIR",
                                           "XDG_PUBLICSHARE_DIR"};
    std::vector<std::string> folders;
    const std::string standardHome = standardizePath(home);
    for (const auto& file : files) {
        std::ifstream in(file);
        if (!in) continue;
        std::vector<std::pair<std::string, std::string>> values;
        std::string line;
        while (std::getline(in, line)) {
            auto start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            auto equals = line.find('=', start);
            if (equals == std::string::npos) continue;
            std::string key = line.substr(start, equals - start);
            std::string raw = line.substr(equals + 1);
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.pop_back();
            if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') continue;
            std::string value;
            for (std::size_t index = 1; index + 1 < raw.size(); ++index) {
                if (raw[index] == '\\' && index + 2 < raw.size()) ++index;
                value.push_back(raw[index]);
            }
            if (value == "$HOME" || value.starts_with("$HOME/")) {
                value = home + value.substr(5);
            } else if (!value.starts_with('/')) {
                continue;  // the format allows only these two forms
            }
            values.emplace_back(std::move(key), std::move(value));
        }
        for (const char* key : keys) {
            for (const auto& [name, value] : values) {
                if (name != key) continue;
                std::string folder = standardizePath(value);
                // A user folder turned off points at the home folder; never
                // let it (or anything above home) cover the whole home.
                PreparedPath homeKey(normalised(standardHome));
                if (homeKey.isAtOrBelow(PreparedPath(normalised(folder)))) continue;
                if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
            }
        }
    }
    return folders;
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
        case Kind::Case::folderMacOSExpects: return "It's a folder macOS expects to exist";
        case Kind::Case::insideProtected: return "It's inside " + kind.name;
        case Kind::Case::outsideCleanupScope: return "It's outside everywhere this cleanup may touch";
    }
    return {};
}

DeletionGuard::Lists::Sources DeletionGuard::Lists::Sources::current() {
    Sources sources;
    sources.home = homeFolder();
    sources.xdgDataHome = vantry::xdgDataHome();
    sources.userDirsFiles.push_back(xdgConfigHome() + "/user-dirs.dirs");
    std::string inHome = sources.home + "/.config/user-dirs.dirs";
    if (inHome != sources.userDirsFiles.front()) sources.userDirsFiles.push_back(inHome);
    return sources;
}

DeletionGuard::Lists DeletionGuard::Lists::build(const Sources& sources) {
    Lists lists;
    lists.systemRoot = SystemRoot::root();
    lists.mountTableRoot = sources.mountTableRoot;
    const std::string& home = sources.home;

    auto resolved = [](const std::string& path) { return resolveSymbolicLinks(path); };
    // System paths as reached through the system root, and, under a test
    // root, the real ones as well.
    auto addSystem = [&](std::vector<std::string>& list, const char* path) {
        list.push_back(resolved(SystemRoot::resolve(path)));
        if (!lists.systemRoot.empty()) list.push_back(resolved(path));
    };
    auto addHome = [&](std::vector<std::string>& list, const char* suffix) { list.push_back(resolved(home + suffix)); };

    auto& expected = lists.expectedFolders;
    for (const char* path : {"/", "/Applications", "/Applications/Utilities", "/Library", "/System", "/Users"}) {
        addSystem(expected, path);
    }
    // The folder that holds user homes on this system counts as /Users does.
    if (auto slash = home.rfind('/'); slash != std::string::npos && slash > 0) {
        expected.push_back(resolved(home.substr(0, slash)));
    }
    for (const char* path : {"/Volumes", "/private", "/private/var", "/private/tmp", "/var", "/tmp", "/opt"}) {
        addSystem(expected, path);
    }
    expected.push_back(resolved(home));
    for (const char* suffix : {"/Applications", "/Library", "/.config"}) addHome(expected, suffix);
    for (const auto& path : FootprintSurface::paths(home)) expected.push_back(resolved(path));
    const std::string volumes = SystemRoot::resolve("/Volumes");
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
    // The Linux counterparts of the keychains and of the Trash.
    const std::size_t linuxFrom = always.size();
    addHome(always, "/.local/share/keyrings");
    if (!sources.xdgDataHome.empty()) {
        std::string keyrings = resolved(sources.xdgDataHome + "/keyrings");
        if (std::find(always.begin(), always.end(), keyrings) == always.end()) always.push_back(keyrings);
        always.push_back(resolved(sources.xdgDataHome + "/Trash"));
    }

    auto& personal = lists.personalFolders;
    for (const char* name : {"/Desktop", "/Documents", "/Downloads", "/Movies", "/Music", "/Pictures", "/Public"}) {
        addHome(personal, name);
    }
    std::vector<std::string> linuxEntries(always.begin() + static_cast<std::ptrdiff_t>(linuxFrom), always.end());
    for (const auto& folder : xdgPersonalFolders(home, sources.userDirsFiles)) {
        std::string entry = resolved(folder);
        if (std::find(personal.begin(), personal.end(), entry) == personal.end()) personal.push_back(entry);
        linuxEntries.push_back(entry);
    }
    // The folders that hold these places (~/.local, ~/.local/share...) may
    // not go as a whole either, as ~/Library may not for the keychains.
    const PreparedPath homeKey(normalised(resolved(home)));
    for (const auto& entry : linuxEntries) {
        for (std::string folder = entry;;) {
            auto slash = folder.rfind('/');
            if (slash == std::string::npos || slash == 0) break;
            folder.erase(slash);
            PreparedPath key(normalised(folder));
            if (key.components.size() < 3 || homeKey.isAtOrBelow(key)) break;  // home and above are judged already
            if (std::find(expected.begin(), expected.end(), folder) == expected.end()) expected.push_back(folder);
        }
    }
    return lists;
}

std::vector<std::string> DeletionGuard::Lists::protectedList() const {
    std::vector<std::string> list = alwaysProtected;
    list.insert(list.end(), personalFolders.begin(), personalFolders.end());
    return list;
}

const DeletionGuard::Lists& DeletionGuard::lists() {
    static const Lists processLists = Lists::build(Lists::Sources::current());
    return processLists;
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<std::string>& paths,
                                               const std::vector<std::string>& scopeRoots) {
    return screen(paths, scopeRoots, lists());
}

DeletionGuard::Screening DeletionGuard::screen(const std::vector<std::string>& paths,
                                               const std::vector<std::string>& scopeRoots, const Lists& lists) {
    std::vector<PreparedPath> expected;
    for (const auto& entry : lists.expectedFolders) expected.emplace_back(normalised(entry));
    std::vector<ProtectedEntry> protectedEntries;
    for (const auto& entry : lists.protectedList()) {
        protectedEntries.push_back({PreparedPath(normalised(entry)), protectedName(entry)});
    }
    // Read on every screen, so a disk mounted later is covered too.
    std::set<std::string> mountPoints;
    for (const auto& point : MountTable::mountPointsBelowRoot(lists.mountTableRoot)) {
        mountPoints.insert(normalised(standardizePath(point)));
    }
    // Scope roots are compared with their exact letter case: on a
    // case-sensitive disk another spelling is another place.
    std::vector<PreparedPath> scope;
    for (const auto& root : scopeRoots) {
        std::string expanded = expandTilde(root);
        if (expanded.empty() || expanded.front() != '/' || expanded.find('\0') != std::string::npos) continue;
        scope.emplace_back(withoutFinalSlash(resolveSymbolicLinks(expanded)));
    }

    auto judge = [&](const std::string& key) -> std::optional<Kind> {
        PreparedPath folded(normalised(key));
        std::vector<PreparedPath> views{folded};
        if (auto system = systemView(key, lists.systemRoot)) views.emplace_back(normalised(*system));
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
            if (folded.isAtOrBelow(entry.key)) return Kind::insideProtected(entry.name);
        }
        PreparedPath exact(withoutFinalSlash(key));
        for (const auto& root : scope) {
            if (exact.isAtOrBelow(root)) return std::nullopt;
        }
        return Kind::outsideCleanupScope();
    };

    Screening result;
    for (const auto& input : paths) {
        std::string display = expandTilde(input);
        std::optional<Kind> refusal;
        if (display.empty() || display.front() != '/' || display.find('\0') != std::string::npos) {
            // A relative path would be acted on wherever the remover stands.
            refusal = Kind::outsideCleanupScope();
        } else {
            // Judge what a remover acts on (the last name as written) and what
            // the path leads to; both must pass.
            std::string itself = resolveParentKeepingName(display);
            refusal = judge(itself);
            if (!refusal) {
                std::string target = resolveSymbolicLinks(display);
                if (target != itself) refusal = judge(target);
            }
        }
        if (refusal) {
            result.refused.push_back({display, std::move(*refusal)});
        } else {
            result.allowed.push_back(std::move(display));
        }
    }

    if (!result.refused.empty()) {
        std::set<std::string> kinds;
        for (const auto& refusal : result.refused) kinds.insert(refusal.kind.id());
        std::string joined;
        for (const auto& kind : kinds) joined += (joined.empty() ? "" : "; ") + kind;
        Log("deletion-safety")
            .error("refused {} of {} path(s) before disposal — {}", result.refused.size(), paths.size(), joined);
    }
    return result;
}

std::vector<std::string> DeletionGuard::defaultScope() { return defaultScope(homeFolder()); }

std::vector<std::string> DeletionGuard::defaultScope(const std::string& home) {
    std::vector<std::string> scope{SystemRoot::resolve("/Applications"), SystemRoot::resolve("/Applications/Utilities"),
                                   home + "/Applications"};
    auto places = FootprintSurface::places(home);
    scope.insert(scope.end(), places.begin(), places.end());
    return scope;
}

std::vector<std::string> DeletionGuard::homeScope() { return homeScope(homeFolder()); }

std::vector<std::string> DeletionGuard::homeScope(const std::string& home) {
    std::vector<std::string> scope{home};
    for (auto& surface : FootprintSurface::catalog(home)) {
        if (surface.domain.starts_with("Darwin")) scope.push_back(std::move(surface.path));
    }
    return scope;
}

}  // namespace vantry
