#include "platform/Places.h"
#include "platform/MountTableWatch.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"
#include "platform/linux/PlacePaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace vantry {

namespace placePaths {

// realpath of the deepest part of the path that exists, the rest appended as
// written; a path that cannot be resolved at all comes back standardised.
std::string resolved(const std::string& path) {
    std::string standard = standardizePath(path, {});
    if (standard.empty() || standard.front() != '/') return standard;
    std::string head = standard;
    std::string tail;
    while (true) {
        if (char* real = ::realpath(head.c_str(), nullptr)) {
            std::string result(real);
            std::free(real);
            if (tail.empty()) return result;
            return (result == "/" ? std::string() : result) + tail;
        }
        if (head == "/") return standard;
        auto slash = head.rfind('/');
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// The user folders of user-dirs.dirs, by key; a value is "$HOME/..." or an
// absolute path in double quotes, with backslash escapes.
std::map<std::string, std::string> readUserDirs(const std::string& file, const std::string& home) {
    std::map<std::string, std::string> folders;
    // Read without waiting and within a bound: a pipe or device in its place reads as no file.
    auto text = readWholeFile(file);
    if (!text) return folders;
    std::istringstream in(*text);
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
        folders[key] = resolved(value);
    }
    return folders;
}

}  // namespace placePaths

namespace {

using placePaths::isAtOrBelow;
using placePaths::readUserDirs;
using placePaths::resolved;

void appendOnce(std::vector<std::string>& list, std::string path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

struct HomeLiteral {
    Place place;
    const char* suffix;
};

constexpr HomeLiteral kHomeLiterals[] = {
    {Place::home, ""},
    {Place::userCaches, "/Library/Caches"},
    {Place::userApplicationSupport, "/Library/Application Support"},
    {Place::userPreferences, "/Library/Preferences"},
    {Place::userLogs, "/Library/Logs"},
    {Place::userContainers, "/Library/Containers"},
    {Place::userGroupContainers, "/Library/Group Containers"},
    {Place::userLaunchAgents, "/Library/LaunchAgents"},
    {Place::userTrash, "/.Trash"},
    {Place::desktop, "/Desktop"},
    {Place::documents, "/Documents"},
    {Place::downloads, "/Downloads"},
    {Place::movies, "/Movies"},
    {Place::music, "/Music"},
    {Place::pictures, "/Pictures"},
    {Place::publicFolder, "/Public"},
};

struct SystemLiteral {
    Place place;
    const char* path;
    const char* counterpart;  // nullptr: none or read at each call
};

constexpr SystemLiteral kSystemLiterals[] = {
    {Place::systemCaches, "/Library/Caches", "/var/cache"},
    {Place::systemLogs, "/Library/Logs", "/var/log"},
    {Place::systemLogFiles, "/private/var/log", "/var/log"},
    {Place::temporaryItems, "/private/var/folders", nullptr},
    {Place::systemLaunchAgents, "/Library/LaunchAgents", "/etc/xdg/autostart"},
    {Place::systemLaunchDaemons, "/Library/LaunchDaemons", "/etc/systemd/system"},
    {Place::userHomes, "/Users", nullptr},
    {Place::volumes, "/Volumes", nullptr},
};

struct UserDirKey {
    Place place;
    const char* key;
    const char* standard;  // xdg-user-dirs' own name, made below the home when the file names none
};

constexpr UserDirKey kUserDirKeys[] = {
    {Place::desktop, "XDG_DESKTOP_DIR", "/Desktop"},       {Place::documents, "XDG_DOCUMENTS_DIR", "/Documents"},
    {Place::downloads, "XDG_DOWNLOAD_DIR", "/Downloads"},  {Place::movies, "XDG_VIDEOS_DIR", "/Videos"},
    {Place::music, "XDG_MUSIC_DIR", "/Music"},             {Place::pictures, "XDG_PICTURES_DIR", "/Pictures"},
    {Place::publicFolder, "XDG_PUBLICSHARE_DIR", "/Public"},
};

struct LinuxBrowser {
    const char* bundleID;
    const char* name;
    enum class Layout { chromium, firefox } layout;
    const char* flatpakID = nullptr;  // its flatpak keeps the profiles in ~/.var/app/<id>/config/<name>
    const char* snapFolder = nullptr;  // below ~/snap, where its snap keeps them
};

constexpr LinuxBrowser kLinuxBrowsers[] = {
    {"com.google.Chrome", "google-chrome", LinuxBrowser::Layout::chromium, "com.google.Chrome"},
    {"org.chromium.Chromium", "chromium", LinuxBrowser::Layout::chromium, "org.chromium.Chromium",
     "chromium/common/chromium"},
    {"com.brave.Browser", "BraveSoftware/Brave-Browser", LinuxBrowser::Layout::chromium, "com.brave.Browser"},
    {"com.microsoft.edgemac", "microsoft-edge", LinuxBrowser::Layout::chromium, "com.microsoft.Edge"},
    {"com.vivaldi.Vivaldi", "vivaldi", LinuxBrowser::Layout::chromium, "com.vivaldi.Vivaldi"},
    {"com.operasoftware.Opera", "opera", LinuxBrowser::Layout::chromium, "com.opera.Opera"},
    {"org.mozilla.firefox", "firefox", LinuxBrowser::Layout::firefox},
};

}  // namespace

// The live mount table, read again only after the kernel flags a change.
struct Places::MountCache {
    std::mutex mutex;
    std::unique_ptr<MountTableWatch> watch;  // opened at the first read
    std::shared_ptr<const std::vector<std::string>> points;

    std::shared_ptr<const std::vector<std::string>> read() {
        std::lock_guard lock(mutex);
        if (!watch) watch = std::make_unique<MountTableWatch>();
        // A recorded table cannot tell a change: it is read at every call.
        if (watch->changed() || !points || !MountTable::disksRoot().empty()) {
            points = std::make_shared<const std::vector<std::string>>(MountTable::mountPointsBelowRoot());
        }
        return points;
    }
};

const std::vector<Place>& allPlaces() {
    static const std::vector<Place> places = [] {
        std::vector<Place> result;
        for (const auto& entry : kHomeLiterals) result.push_back(entry.place);
        for (const auto& entry : kSystemLiterals) result.push_back(entry.place);
        std::sort(result.begin(), result.end());
        return result;
    }();
    return places;
}

Places::Sources Places::Sources::current() {
    auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    Sources sources;
    sources.home = homeFolder();
    sources.systemRoot = SystemRoot::root();
    sources.xdgDataHome = environment("XDG_DATA_HOME");
    sources.xdgConfigHome = environment("XDG_CONFIG_HOME");
    sources.xdgCacheHome = environment("XDG_CACHE_HOME");
    sources.xdgStateHome = environment("XDG_STATE_HOME");
    sources.xdgRuntimeDir = environment("XDG_RUNTIME_DIR");
    sources.uid = ::getuid();
    return sources;
}

Places::Places(const Sources& sources)
    : systemRoot_(sources.systemRoot == "/" ? std::string() : sources.systemRoot),
      mountTableRoot_(sources.mountTableRoot),
      uid_(sources.uid),
      mounts_(std::make_shared<MountCache>()) {
    while (systemRoot_.size() > 1 && systemRoot_.back() == '/') systemRoot_.pop_back();
    home_ = resolved(sources.home.empty() ? std::string("/") : sources.home);
    givenHome_ = standardizePath(sources.home.empty() ? std::string("/") : sources.home, {});
    // A home directly in "/" (root's /root) has no parent that holds homes.
    if (auto slash = home_.rfind('/'); slash != std::string::npos && slash > 0) homeParent_ = home_.substr(0, slash);
    auto bases = placePaths::settleBaseFolders(
        home_, systemRoot_, {sources.xdgConfigHome, sources.xdgDataHome, sources.xdgCacheHome, sources.xdgStateHome},
        sources.xdgRuntimeDir, uid_, sources.mountTableRoot);
    setAside_ = std::make_shared<const std::vector<SetAsideBase>>(std::move(bases.setAside));
    userFolders_ = std::move(bases.userFolders);
    readingBases_ = bases.reading;
    judgedBases_ = bases.paths;
    // The user folders are the user's settings: read where the variable leads.
    auto userDirs = readUserDirs(readingBase(BaseFolder::config) + "/user-dirs.dirs", home_);

    for (const char* folder : {"/tmp", "/var/tmp"}) appendOnce(temporaryFolders_, resolved(systemRoot_ + folder));
    for (const auto& entry : kHomeLiterals) literals_[entry.place] = resolved(home_ + entry.suffix);
    for (const auto& entry : kSystemLiterals) literals_[entry.place] = resolved(systemRoot_ + entry.path);

    auto& fixed = fixedCounterparts_;
    // Only bases fit for removal stand for their places: every walk that
    // removes below one finds nothing in an unfit one.
    auto fit = [&](BaseFolder which, const char* suffix = "") {
        const auto index = static_cast<int>(which);
        return bases.fit[index] ? std::vector<std::string>{resolved(bases.paths[index] + suffix)}
                                : std::vector<std::string>{};
    };
    fixed[Place::userCaches] = fit(BaseFolder::cache);
    fixed[Place::userApplicationSupport] = fit(BaseFolder::data);
    for (auto& folder : fit(BaseFolder::config)) fixed[Place::userApplicationSupport].push_back(std::move(folder));
    fixed[Place::userPreferences] = fit(BaseFolder::config);
    fixed[Place::userLogs] = fit(BaseFolder::state);
    for (Place place : {Place::userContainers, Place::userGroupContainers}) {
        fixed[place] = {resolved(home_ + "/.var/app"), resolved(home_ + "/snap")};
    }
    fixed[Place::userLaunchAgents] = fit(BaseFolder::config, "/autostart");
    for (auto& folder : fit(BaseFolder::config, "/systemd/user")) fixed[Place::userLaunchAgents].push_back(folder);
    // The Trash is where the freedesktop rules and the desktop put it, the
    // base fit or not: what the user moved there is there. The default's
    // Trash stays one too: it holds what was thrown away before the variable.
    // Spelled below its resolved base, never through a link of its own: a
    // Trash that is a link is left alone where it stands (Trash::linkOnTheWay).
    fixed[Place::userTrash] = {resolved(readingBase(BaseFolder::data)) + "/Trash",
                               resolved(home_ + "/.local/share") + "/Trash"};
    for (const auto& [place, key, standard] : kUserDirKeys) {
        auto found = userDirs.find(key);
        // Without a line for it (no user-dirs.dirs at all, as in a home the
        // desktop never set up) the folder is where xdg-user-dirs makes it:
        // ~/Videos stands for ~/Movies.
        if (found == userDirs.end()) {
            fixed[place] = {resolved(home_ + standard)};
            continue;
        }
        // A user folder turned off points at the home folder; one at or above
        // home would stand for the whole home, which no user folder is.
        if (isAtOrBelow(home_, found->second)) continue;
        fixed[place] = {found->second};
    }
    for (const auto& entry : kSystemLiterals) {
        if (entry.counterpart) fixed[entry.place] = {resolved(systemRoot_ + entry.counterpart)};
    }
    if (!homeParent_.empty()) fixed[Place::userHomes] = {homeParent_};
    for (auto& [place, list] : fixed) {
        std::string own = literal(place);
        std::vector<std::string> unique;
        for (auto& path : list) {
            if (path != own) appendOnce(unique, std::move(path));
        }
        list = std::move(unique);
    }
}

const std::vector<SetAsideBase>& Places::setAsideBases() const { return *setAside_; }

const Places& Places::current() {
    static const Places places(Sources::current());
    return places;
}

std::string Places::literal(Place place) const {
    auto found = literals_.find(place);
    return found == literals_.end() ? std::string() : found->second;
}

std::vector<std::string> Places::counterparts(Place place) const {
    std::vector<std::string> result;
    if (place == Place::temporaryItems) {
        for (const auto& folder : temporaryFolders()) {
            std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
            if (!directory) continue;
            std::vector<std::string> own;
            while (dirent* entry = ::readdir(directory.get())) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                struct stat info {};
                if (::fstatat(::dirfd(directory.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (info.st_uid == uid_) own.push_back(folder + "/" + name);
            }
            std::sort(own.begin(), own.end());
            for (auto& path : own) appendOnce(result, std::move(path));
        }
        return result;
    }
    if (place == Place::volumes) {
        std::string own = literal(place);
        for (auto& point : mountPoints()) {
            if (point != own) appendOnce(result, std::move(point));
        }
        return result;
    }
    auto found = fixedCounterparts_.find(place);
    if (found != fixedCounterparts_.end()) result = found->second;
    return result;
}

std::vector<std::string> Places::paths(Place place) const {
    std::vector<std::string> result{literal(place)};
    for (auto& path : counterparts(place)) appendOnce(result, std::move(path));
    return result;
}

std::vector<std::string> Places::homebrewPrefixes() const {
    std::vector<std::string> prefixes;
    appendOnce(prefixes, resolved(systemRoot_ + "/opt/homebrew"));
    appendOnce(prefixes, resolved(systemRoot_ + "/home/linuxbrew/.linuxbrew"));
    appendOnce(prefixes, resolved(home_ + "/.linuxbrew"));
    return prefixes;
}

std::vector<std::string> Places::temporaryFolders() const { return temporaryFolders_; }

std::vector<std::string> Places::mountPoints() const { return *sharedMountPoints(); }

std::shared_ptr<const std::vector<std::string>> Places::sharedMountPoints() const {
    if (!mountTableRoot_.empty()) {
        return std::make_shared<const std::vector<std::string>>(MountTable::mountPointsBelowRoot(mountTableRoot_));
    }
    return mounts_->read();
}

std::vector<std::string> Places::volumeTrashFolders() const {
    std::vector<std::string> folders;
    const std::string uid = std::to_string(uid_);
    for (const auto& point : mountPoints()) {
        std::string top = point == "/" ? std::string() : point;
        folders.push_back(top + "/.Trash/" + uid);
        folders.push_back(top + "/.Trash-" + uid);
    }
    return folders;
}

std::string Places::spelledFromHome(std::string_view path) const {
    std::string given(path);
    if (home_ == "/" || !given.starts_with('/') || isAtOrBelow(given, home_)) return given;
    const std::string_view homeName = std::string_view(home_).substr(home_.rfind('/') + 1);
    auto respelled = [&](std::size_t end) { return home_ + given.substr(end); };
    // $HOME as written, then any folder on the way named like the home.
    if (givenHome_ != home_ && isAtOrBelow(given, givenHome_) && resolved(givenHome_) == home_) {
        return respelled(givenHome_.size());
    }
    for (std::size_t start = 1; start < given.size();) {
        std::size_t end = given.find('/', start);
        if (end == std::string::npos) end = given.size();
        if (std::string_view(given).substr(start, end - start) == homeName) {
            const std::string folder = given.substr(0, end);
            char* real = ::realpath(folder.c_str(), nullptr);
            const bool isHome = real && home_ == real;
            std::free(real);
            if (isHome) return respelled(end);
        }
        start = end + 1;
    }
    return given;
}

bool Places::isTrashItemsFolder(std::string_view folder) const {
    // A Trash that is or lies behind a link shows some other folder's
    // contents: none of them is a Trash item, whatever it is spelled.
    auto holds = [&](const std::string& trash) {
        const std::string items = trash + "/files";
        if (placePaths::trashLinkOnTheWay(items)) return false;
        return folder == items || folder == resolved(items);
    };
    for (const auto& trash : {readingBase(BaseFolder::data) + "/Trash", home_ + "/.local/share/Trash"}) {
        if (holds(trash)) return true;
    }
    for (const auto& trash : volumeTrashFolders()) {
        if (holds(trash)) return true;
    }
    return false;
}

namespace placePaths {

std::optional<std::string> trashLinkOnTheWay(const std::string& itemsFolder) {
    std::vector<std::string> folders{itemsFolder};
    for (int level = 0; level < 2; ++level) {
        const auto slash = folders.back().rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        folders.push_back(folders.back().substr(0, slash));
    }
    // files/, its Trash, and the shared .Trash only above a <uid> folder.
    if (folders.size() == 3 && !folders[2].ends_with("/.Trash")) folders.pop_back();
    std::optional<std::string> outermost;
    for (const auto& folder : folders) {
        struct stat facts {};
        if (::lstat(folder.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode)) outermost = folder;
    }
    return outermost;
}

std::vector<BrowserRoots> browserRoots(const std::string& home, const std::optional<std::string>& config,
                                       const std::optional<std::string>& cache) {
    std::vector<BrowserRoots> result;
    for (const auto& browser : kLinuxBrowsers) {
        BrowserRoots folders;
        folders.bundleID = browser.bundleID;
        folders.name = browser.name;
        if (browser.layout == LinuxBrowser::Layout::firefox) {
            folders.firefox = true;
            // As a distribution package (its old home folder, then the XDG one newer
            // releases make profiles in), then as Ubuntu's snap and as the flatpak.
            folders.profileRoots = {resolved(home + "/.mozilla/firefox")};
            if (config) folders.profileRoots.push_back(resolved(*config + "/mozilla/firefox"));
            folders.profileRoots.push_back(resolved(home + "/snap/firefox/common/.mozilla/firefox"));
            folders.profileRoots.push_back(resolved(home + "/.var/app/org.mozilla.firefox/.mozilla/firefox"));
            if (cache) folders.cacheRoots.push_back(resolved(*cache + "/mozilla/firefox"));
            folders.cacheRoots.push_back(resolved(home + "/snap/firefox/common/.cache/mozilla/firefox"));
            folders.cacheRoots.push_back(resolved(home + "/.var/app/org.mozilla.firefox/cache"));
        } else {
            // As a distribution package, then as its flatpak and its snap.
            if (config) folders.profileRoots = {resolved(*config + "/" + browser.name)};
            if (browser.flatpakID) {
                folders.profileRoots.push_back(
                    resolved(home + "/.var/app/" + browser.flatpakID + "/config/" + browser.name));
            }
            if (browser.snapFolder) folders.profileRoots.push_back(resolved(home + "/snap/" + browser.snapFolder));
            if (cache) folders.cacheRoots = {resolved(*cache + "/" + browser.name)};
        }
        result.push_back(std::move(folders));
    }
    return result;
}

}  // namespace placePaths

std::vector<Places::BrowserFolders> Places::browsers() const {
    std::vector<BrowserFolders> result;
    // Profiles are read where the configuration base leads; caches, and the
    // profile roots caches are offered from, only below bases fit for removal.
    auto read =
        placePaths::browserRoots(home_, readingBase(BaseFolder::config), removableBase(*this, BaseFolder::cache));
    auto removable = placePaths::browserRoots(home_, removableBase(*this, BaseFolder::config), std::nullopt);
    for (std::size_t index = 0; index < read.size(); ++index) {
        auto& roots = read[index];
        result.push_back({std::move(roots.bundleID), std::move(roots.name), std::move(roots.profileRoots),
                          std::move(removable[index].profileRoots), std::move(roots.cacheRoots)});
    }
    return result;
}

std::optional<Places::BrowserFolders> Places::browser(std::string_view bundleID) const {
    for (auto& folders : browsers()) {
        if (folders.bundleID == bundleID) return folders;
    }
    return std::nullopt;
}

}  // namespace vantry
