#pragma once

#include <sys/types.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

struct SetAsideBase;

// The XDG base folders (PlaceFitness.h judges them).
enum class BaseFolder { config, data, cache, state };

// The home and system places that features walk, protect or remove below,
// each named by what it holds. A user folder is the one user-dirs.dirs names,
// else xdg-user-dirs' own name below the home. A place answers the path the macOS-shaped
// rules name (reached through the system root or the home folder, so the
// fixtures of tests keep working) followed by its Linux counterparts.
enum class Place {
    home,                    // ~                              (no counterpart)
    userCaches,              // ~/Library/Caches               -> $XDG_CACHE_HOME
    userApplicationSupport,  // ~/Library/Application Support  -> $XDG_DATA_HOME, $XDG_CONFIG_HOME
    userPreferences,         // ~/Library/Preferences          -> $XDG_CONFIG_HOME
    userLogs,                // ~/Library/Logs                 -> $XDG_STATE_HOME
    userContainers,          // ~/Library/Containers           -> ~/.var/app (flatpak), ~/snap
    userGroupContainers,     // ~/Library/Group Containers     -> ~/.var/app, ~/snap
    userLaunchAgents,        // ~/Library/LaunchAgents         -> $XDG_CONFIG_HOME/autostart,
                             //                                   $XDG_CONFIG_HOME/systemd/user
    userTrash,               // ~/.Trash                       -> $XDG_DATA_HOME/Trash (other disks: trashFolders)
    desktop,                 // ~/Desktop                      -> XDG_DESKTOP_DIR
    documents,               // ~/Documents                    -> XDG_DOCUMENTS_DIR
    downloads,               // ~/Downloads                    -> XDG_DOWNLOAD_DIR
    movies,                  // ~/Movies                       -> XDG_VIDEOS_DIR (~/Videos without a line for it)
    music,                   // ~/Music                        -> XDG_MUSIC_DIR
    pictures,                // ~/Pictures                     -> XDG_PICTURES_DIR
    publicFolder,            // ~/Public                       -> XDG_PUBLICSHARE_DIR
    systemCaches,            // /Library/Caches                -> /var/cache
    systemLogs,              // /Library/Logs                  -> /var/log
    systemLogFiles,          // /private/var/log               -> /var/log
    temporaryItems,          // /private/var/folders           -> the user's own entries of /tmp and /var/tmp
    systemLaunchAgents,      // /Library/LaunchAgents          -> /etc/xdg/autostart
    systemLaunchDaemons,     // /Library/LaunchDaemons         -> /etc/systemd/system
    userHomes,               // /Users                         -> the parent of the home folder
    volumes,                 // /Volumes                       -> every mount point other than "/"
};

// Every place, in declaration order.
const std::vector<Place>& allPlaces();

// The trees a Linux system keeps for itself. /run also holds the tops of
// removable volumes (/run/media/<user>/<volume>), below which the user's own
// files lie.
inline constexpr std::string_view kLinuxSystemTrees[] = {
    "/root", "/boot", "/proc", "/sys", "/dev", "/etc", "/usr", "/var/lib", "/srv", "/snap", "/run",
};

// Whether `path` lies on a removable volume whose top is
// <run>/media/<user>/<volume>, `run` being the /run tree as the caller spells
// it: the user's own files, which /run as a protected tree does not cover.
// The volume's top itself is not below it. On the text alone.
inline bool liesOnRemovableVolume(std::string_view run, std::string_view path) {
    if (!run.ends_with("/run")) return false;
    if (!path.starts_with(run) || path.substr(run.size()).find("/media/") != 0) return false;
    std::string_view rest = path.substr(run.size() + 7);
    int names = 0;
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t slash = rest.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? rest.size() : slash;
        if (end > at) ++names;
        at = end + 1;
    }
    return names >= 3;
}

// The place table of one home folder on one system. Every path it answers is
// absolute and resolved (symbolic links followed where the path exists,
// otherwise standardised), so a home reached through a link ("/home" -> "var/home")
// is answered where it really is. Nothing here checks that a place exists.
//
// Walkers iterate `paths(place)`; rules that protect or expect a place apply
// to every path it answers. For example the caches a cleanup looks into are
//     for (const auto& folder : Places::current().paths(Place::userCaches)) ...
// which is "~/Library/Caches" (for macOS-shaped fixtures) and then
// $XDG_CACHE_HOME. An owner on Linux is named by the folder under these
// roots: a desktop id ("org.gnome.Calculator") or a lower-case program name.
// Walkers of /var/log leave out what the system keeps whatever its age
// (journal, audit, btmp, wtmp, lastlog, faillog: PrivilegedRemoval::isKeptSystemLog).
//
// Tests build a table of their own from Sources (a fixture home, a system
// root, a recorded mount table); `current()` is the process's, built once.
class Places {
public:
    // Where the table is built from; `current()` reads the process's own.
    struct Sources {
        std::string home;            // $HOME as given (the password database when unset)
        std::string systemRoot;      // "" is "/" (see SystemRoot)
        std::string mountTableRoot;  // "" reads the live /proc
        // The XDG base folders as the environment gives them; "" means the
        // default below home. For removal, a value that is relative, that
        // cannot be reached or that the allow-list of PlaceFitness.h finds
        // unfit counts as unset: a misconfigured variable never hands a
        // folder of the user's own to a walk that removes. Each such value is
        // logged once per table and kept in `setAsideBases`. Reading still
        // follows a value that is usable at all (`readingBase`).
        std::string xdgDataHome;
        std::string xdgConfigHome;
        std::string xdgCacheHome;
        std::string xdgStateHome;
        uid_t uid = 0;
        // $XDG_RUNTIME_DIR, below which a folder of the user's own may be a base.
        std::string xdgRuntimeDir;

        static Sources current();
    };

    explicit Places(const Sources& sources);

    // The table of this process, built once on first use ($HOME resolved then).
    static const Places& current();

    const std::string& home() const { return home_; }
    // The folder that holds the home folder ("/home"); "" when the home lies
    // directly in "/" (or is "/"), which is no folder of homes.
    const std::string& homeParent() const { return homeParent_; }
    const std::string& systemRoot() const { return systemRoot_; }
    const std::string& mountTableRoot() const { return mountTableRoot_; }
    uid_t uid() const { return uid_; }

    // The folder a base is read from (settings, browsers' profiles, the
    // desktop's records, the Trash), as the desktop reads it: the variable
    // resolved when it is usable at all (a full path to a folder, or to one
    // not made yet), else the default, fit for removal or not. Never a root
    // to offer or remove from: that is `removableBase` (PlaceFitness.h).
    const std::string& readingBase(BaseFolder which) const { return readingBases_[static_cast<int>(which)]; }

    // The bases whose variable or default was set aside, in BaseFolder
    // order (see PlaceFitness.h).
    const std::vector<SetAsideBase>& setAsideBases() const;
    // The user folders (every folder user-dirs.dirs names, of the default
    // and of the configuration base, and the literal personal folders),
    // resolved, without the home or a folder above it.
    const std::vector<std::string>& userFolders() const { return userFolders_; }

    // An absolute, standardised path that reaches the home folder through a
    // link at or above it (a home under a linked /home), spelled from the
    // home this table answers; any other path comes back as given. Reads the
    // disk only for a path outside the home's own spelling that passes a
    // folder named like the home.
    std::string spelledFromHome(std::string_view path) const;

    // Whether the folder holds Trash items as the freedesktop rules place
    // them: the home Trash's files/, or <mount>/.Trash/<uid>/files or
    // <mount>/.Trash-<uid>/files on a mounted disk. On the text alone.
    bool isTrashItemsFolder(std::string_view folder) const;

    // The path the macOS-shaped rules name, through the system root or the home.
    std::string literal(Place place) const;
    // The Linux counterparts, without the literal path and without repeats.
    // temporaryItems and volumes are read from the system at each call.
    std::vector<std::string> counterparts(Place place) const;
    // The literal path followed by the counterparts.
    std::vector<std::string> paths(Place place) const;

    // The folders whose own entries stand for /private/var/folders: /tmp and
    // /var/tmp through the system root.
    std::vector<std::string> temporaryFolders() const;

    // Every mount point other than "/", in table order, without repeats. The
    // live table is read again only when the kernel says it changed.
    std::vector<std::string> mountPoints() const;
    // The same table, shared and never changed once made: what a check made
    // for each of many paths reads, without a copy per path.
    std::shared_ptr<const std::vector<std::string>> sharedMountPoints() const;

    // The Trash folders of the disks other than the home's, as the
    // freedesktop rules place them: for each mount point, <mount>/.Trash/<uid>
    // and <mount>/.Trash-<uid> (whether or not they exist).
    std::vector<std::string> volumeTrashFolders() const;

    // Homebrew's prefixes in the order they are tried: "/opt/homebrew" (through
    // the system root), then its Linux counterparts, the Linuxbrew prefixes
    // /home/linuxbrew/.linuxbrew and ~/.linuxbrew. Whether they exist is not checked.
    std::vector<std::string> homebrewPrefixes() const;

    // A browser's Linux profile and cache folders, by the bundle identifier
    // the macOS-shaped tables use (Chromium, which has none there, as
    // "org.chromium.Chromium"). Firefox's include those of its snap
    // (~/snap/firefox/common) and its flatpak (~/.var/app/org.mozilla.firefox);
    // the profile roots of the others those of their flatpak
    // (~/.var/app/<id>/config/<name>) and Chromium's snap
    // (~/snap/chromium/common/chromium).
    struct BrowserFolders {
        std::string bundleID;
        std::string name;  // the folder name Linux uses ("google-chrome")
        // Where the profiles are read: below the configuration base as the
        // user set it, usable at all, fit for removal or not.
        std::vector<std::string> profileRoots;
        // The profile roots in-profile caches may be offered from: below a
        // configuration base fit for removal only.
        std::vector<std::string> removableProfileRoots;
        std::vector<std::string> cacheRoots;

        friend bool operator==(const BrowserFolders&, const BrowserFolders&) = default;
    };
    std::vector<BrowserFolders> browsers() const;
    std::optional<BrowserFolders> browser(std::string_view bundleID) const;

private:
    friend std::optional<std::string> removableBase(const Places& places, BaseFolder which);
    struct MountCache;

    std::string home_;
    std::string givenHome_;  // $HOME standardised, links kept
    std::string homeParent_;
    std::string systemRoot_;
    std::string mountTableRoot_;
    uid_t uid_ = 0;
    // In BaseFolder order: what is read, and what the allow-list judged
    // (the variable when fit, else the default).
    std::array<std::string, 4> readingBases_;
    std::array<std::string, 4> judgedBases_;
    std::shared_ptr<const std::vector<SetAsideBase>> setAside_;
    std::vector<std::string> userFolders_;
    std::vector<std::string> temporaryFolders_;
    std::map<Place, std::string> literals_;
    std::map<Place, std::vector<std::string>> fixedCounterparts_;
    std::shared_ptr<MountCache> mounts_;
};

}  // namespace vantry
