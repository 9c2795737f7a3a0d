#pragma once

#include "platform/Places.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The XDG base folders, each judged by what it resolves to (links followed,
// a bind mount known by its device and inode). A base is unfit for removal
// when it is the home or above it, is, lies in or holds another base, is
// ~/.local, lies in a user folder (user-dirs.dirs or the literal personal
// folders), in a folder the guard protects as a whole (`protectedHomeFolders`,
// the Trash) or in the system's own trees. An unfit variable counts as unset,
// so the default applies and is judged the same way. The place table logs
// one line for each base whose variable or default is unfit; it still reads
// settings and browsers from the base (`Places::xdgConfigHome` ...), but no
// base-derived place (`Places::counterparts`) answers an unfit one.
enum class BaseFolder { config, data, cache, state };

// The base folder when removals may look below it, else nothing. Every
// detector that removes below a base without going through a place asks this.
std::optional<std::string> removableBase(const Places& places, BaseFolder which);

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
