#pragma once

#include "platform/Places.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The XDG base folders, each judged by what it resolves to (links followed,
// a bind mount known by its device and inode). Fitness is an allow-list: a
// base may be removed from only when it resolves to its default, to a hidden
// folder inside the home (its own name or a folder between it and the home
// begins with "."), to a folder the user owns below /tmp, /var/tmp,
// /var/cache or $XDG_RUNTIME_DIR, or to a visible folder carrying a
// CACHEDIR.TAG; and in every case it is not the home or above it, not
// ~/.local, not another base or a folder holding one, not in or holding a
// user folder (user-dirs.dirs or the literal personal folders), not in or
// holding a folder the guard protects as a whole (one the guard places in
// this very default aside), not a folder of the system, and neither lies in
// nor holds a version-control work tree (judged on the folder and its own
// entries; the default where no link leads elsewhere on the folder alone,
// since tools keep clones there as caches; deeper ones and those
// `neverACache` keeps out item by item). An unfit or unusable
// variable (relative, a link that leads nowhere or in a loop, no folder)
// counts as unset, so the default applies and is judged the same way. A
// folder not made yet is judged by its path: only the rules that need no
// folder (the default, a hidden folder of the home) can make it fit. The
// place table logs one line for each base set aside and keeps what was set
// aside (`Places::setAsideBases`). Reading is apart: settings, browsers and
// the Trash are read where the variable leads whenever it is usable at all
// (`Places::readingBase`), fit or not; but no base-derived place but the
// Trash (`Places::counterparts`) and no `removableBase` answers an unfit
// one, and every rule that protects takes all of a base's folders
// (`protectedBases`).

// Why a base folder was set aside.
enum class BaseUnfitness {
    notAbsolute,     // the variable is not a full path
    unreachable,     // a link that leads nowhere or in a loop, or no folder
    homeOrAbove,     // the home or a folder above it
    localFolder,     // ~/.local, which holds the other bases
    anotherBase,     // is, lies in or holds another base
    userFolder,      // is, lies in or holds a user folder
    guarded,         // is, lies in or holds a folder the guard protects as a whole
    systemFolder,    // a folder of the system (/tmp itself, /var, /usr ...)
    workTree,        // lies in or holds a version-control work tree
    ownFolder,       // a visible folder of the home without a CACHEDIR.TAG
    notOwned,        // below a shared temporary folder, but another user's
    unmarked,        // elsewhere, and without a CACHEDIR.TAG
};

// Why, as a phrase that follows the folder it names: "XDG_CACHE_HOME points
// at ~/Projects, a folder of your own".
std::string_view baseUnfitnessPhrase(BaseUnfitness why);

// The base variable's name ("XDG_CACHE_HOME") and the default below the
// home (".cache").
std::string_view baseVariable(BaseFolder which);
std::string_view baseDefault(BaseFolder which);

// A base whose variable, or whose default, was set aside.
struct SetAsideBase {
    BaseFolder which = BaseFolder::cache;
    std::string given;                         // the variable as set; "" when unset
    std::string givenResolved;                 // what it resolves to (absolute values only)
    std::optional<BaseUnfitness> givenUnfit;   // why the variable does not count
    std::string fallback;                      // the default below the home
    std::string fallbackResolved;              // what the default resolves to
    std::optional<BaseUnfitness> fallbackUnfit;  // set when nothing is removed through the base

    friend bool operator==(const SetAsideBase&, const SetAsideBase&) = default;
};

// What Vantry does with a base it set aside, in one sentence the log and
// the page that would have offered from it both say: "XDG_DATA_HOME points
// at ~/Documents, a folder of your own, so Vantry cleans ~/.local/share
// instead; it still reads and empties the Trash in ~/Documents." The Trash
// (data) and settings (config) are still read where a usable variable
// leads; a variable that is not usable is read nowhere.
std::string setAsideSentence(const SetAsideBase& base);

// The base folder when removals may look below it, else nothing. Every
// detector that removes below a base without going through a place asks this.
std::optional<std::string> removableBase(const Places& places, BaseFolder which);

// The base folder an absolute, standardised path is or lies in, and whether
// removals may look below it: the folder `removableBase` answers (fit), else
// the folder the variable leads to for reading (set aside). None when the
// path lies in no base.
struct BaseHolding {
    BaseFolder which = BaseFolder::cache;
    std::string folder;
    bool fit = false;
    friend bool operator==(const BaseHolding&, const BaseHolding&) = default;
};
std::optional<BaseHolding> baseHolding(const Places& places, std::string_view path);

// Every folder a base may stand for, resolved, each once: its default, the
// folder read and the folder removed from. What protects takes them all, so a
// set-aside variable never weakens protection on either side.
std::vector<std::string> protectedBases(const Places& places, BaseFolder which);

// `Places::readingBase` from this process's environment and home as they are
// at the call, for readers that take the environment afresh each time.
std::string readingBaseNow(BaseFolder which);

// Why a folder is never offered as a cache, a log or a leftover, wherever it
// was found and whatever base holds it.
enum class NeverACache {
    workTree,      // it holds a version-control work tree at any depth, or lies in one below the home
    userFolder,    // it is, or holds, a user folder (by path or by identity)
    mountedApart,  // it is a mount point, or lies on another file system than the place it was found under
};

// "holds a version-control work tree", "is or holds a user folder", "is a
// mount point or lies on another disk than the folder it was found in".
std::string_view neverACachePhrase(NeverACache why);

// The one rule every detector and every offer of caches, logs and leftovers
// asks before offering `path` (links resolved). Walks the folder; blocking.
// The place a path was found under is the deepest of the place table's
// places above it (a base folder, the home, a temporary folder, a disk's
// Trash): a path on another file system than that place, or the top of a
// mount, is `mountedApart`. What holds a mount deeper down is still offered:
// its size and its removal stop at the mount.
std::optional<NeverACache> neverACache(const Places& places, const std::string& path);

// A folder of the home the deletion guard protects as a whole, resolved. A
// browser's profile folder names the profile roots below it and the
// in-profile cache folders that may still go (<root>/<cache> and
// <root>/<profile>/<cache>, matched with exact letter case).
struct ProtectedHomeFolder {
    std::string path;
    std::vector<std::string> profileRoots;
    std::vector<std::string> cacheFolders;

    // Whether a path below `path` is one of the in-profile caches or lies in one.
    bool isProfileCache(std::string_view below) const;
    friend bool operator==(const ProtectedHomeFolder&, const ProtectedHomeFolder&) = default;
};

// ~/.ssh, ~/.gnupg, ~/.password-store, ~/.local/bin, the keyrings and
// wallets (keyrings, kwalletd), the mail stores (evolution, ~/.thunderbird)
// and every browser profile folder of the place table's browsers with their
// snap and flatpak homes, each where the defaults and the data and
// configuration bases put it.
std::vector<ProtectedHomeFolder> protectedHomeFolders(const Places& places);

// The folders the desktop itself relies on in the data, configuration and
// state homes (where the defaults and the bases put them): what lists the
// user's apps, icons, types, fonts, the Trash, keyrings, what starts at
// login and the desktop's own settings. Expected: what lies in them may go
// through its own rule, the folder itself never, and no leftover search
// names one. Resolved, each once.
std::vector<std::string> standardHomeFolders(const Places& places);

// The package systems' stores of the home (the user's flatpak installation):
// protected as a whole; only the package system itself changes them.
std::vector<std::string> homePackageStores(const Places& places);

// The cache folders a browser profile (or its profile root) holds, which a
// clean may remove although the profile is protected.
const std::vector<std::string>& chromiumProfileCacheFolders();
const std::vector<std::string>& firefoxProfileCacheFolders();

}  // namespace vantry
