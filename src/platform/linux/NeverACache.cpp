#include "platform/PlaceFitness.h"

#include "platform/Places.h"
#include "platform/WorkTrees.h"
#include "platform/linux/PlacePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vantry {

using placePaths::isAtOrBelow;
using placePaths::resolved;

std::string_view neverACachePhrase(NeverACache why) {
    switch (why) {
        case NeverACache::workTree: return "lies in or holds a version-control work tree";
        case NeverACache::userFolder: return "is or holds a user folder";
        case NeverACache::mountedApart: return "is a mount point or lies on another disk than the folder it was found in";
    }
    return {};
}

namespace {

// Which mounted file system a path (links followed) lies on, and whether it
// is the top of one; none when it cannot be looked at.
struct Mounted {
    dev_t device = 0;
    std::optional<std::uint64_t> mount;
    bool top = false;
};

std::optional<Mounted> mountedAt(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &info) != 0) return std::nullopt;
    Mounted made;
    made.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    if (info.stx_mask & STATX_MNT_ID) made.mount = info.stx_mnt_id;
#ifdef STATX_ATTR_MOUNT_ROOT
    made.top = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
#endif
    return made;
}

// The deepest place of the table strictly above a resolved folder: what a
// finding there was found under (a base, the home, a temporary folder, a
// disk's Trash); its parent when no place holds it.
std::string placeAbove(const Places& places, const std::string& folder) {
    std::string deepest;
    auto consider = [&](const std::string& place) {
        if (place.size() > deepest.size() && folder.size() > place.size() && isAtOrBelow(folder, place)) {
            deepest = place;
        }
    };
    for (Place place : allPlaces()) {
        // A disk's top is what is judged, never where it was found; the
        // temporary folders stand for their entries.
        if (place == Place::volumes || place == Place::temporaryItems) continue;
        for (const auto& path : places.paths(place)) consider(path);
    }
    for (const auto& folder : places.temporaryFolders()) consider(folder);
    for (BaseFolder which : {BaseFolder::config, BaseFolder::data, BaseFolder::cache, BaseFolder::state}) {
        consider(places.readingBase(which));
        if (auto removable = removableBase(places, which)) consider(*removable);
    }
    for (const auto& trash : places.volumeTrashFolders()) consider(trash);
    consider(places.home());
    if (!deepest.empty()) return deepest;
    const auto slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
}

// A mount point, or a folder on another file system than the place it was
// found under: a disk or a bind of its own, whatever it holds. A btrfs
// subvolume counts as another file system.
bool mountedApart(const Places& places, const std::string& folder) {
    if (folder == "/") return false;
    const auto here = mountedAt(folder);
    if (!here) return false;  // nothing there to offer
    if (here->top) return true;
    const auto above = mountedAt(placeAbove(places, folder));
    if (!above) return false;
    if (above->device != here->device) return true;
    return above->mount && here->mount && *above->mount != *here->mount;
}

}  // namespace

std::optional<NeverACache> neverACache(const Places& places, const std::string& path) {
    const std::string folder = resolved(path);
    if (folder.empty() || folder.front() != '/') return std::nullopt;
    struct stat facts {};
    const bool isFolder = ::stat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
    for (const auto& user : places.userFolders()) {
        if (isAtOrBelow(user, folder)) return NeverACache::userFolder;
        struct stat own {};
        if (isFolder && ::stat(user.c_str(), &own) == 0 && own.st_dev == facts.st_dev && own.st_ino == facts.st_ino) {
            return NeverACache::userFolder;
        }
    }
    // Before any walk: a mounted disk is never walked for work trees.
    if (mountedApart(places, folder)) return NeverACache::mountedApart;
    const std::string& home = places.home();
    const bool belowHome = folder.size() > home.size() && isAtOrBelow(folder, home);
    if (liesInWorkTree(folder, belowHome ? home : std::string("/"))) return NeverACache::workTree;
    if (isFolder && holdsWorkTree(folder)) return NeverACache::workTree;
    return std::nullopt;
}

}  // namespace vantry
