#include "platform/RemovalTarget.h"

#include "base/PathText.h"
#include "platform/PathStandardization.h"
#include "platform/Places.h"

namespace vantry {

RemovalTarget RemovalTarget::spell(std::string_view path, const Places* places) {
    RemovalTarget target;
    target.given = std::string(path);
    target.absolute = path.starts_with('/') && path.find('\0') == std::string_view::npos;
    // The door: the one place a removal's path is standardised.
    target.standard = standardizePath(path, places ? std::string_view(places->home()) : std::string_view());
    if (target.absolute && (target.standard == path || "/private" + target.standard == path)) {
        target.canonical = target.standard;
    }
    target.spelled = places && target.absolute ? places->spelledFromHome(target.standard) : target.standard;
    return target;
}

RemovalTarget RemovalTarget::resolve(std::string_view path, const Places* places) {
    RemovalTarget target = spell(path, places);

    // Read as given, so a spelling the descent will refuse still names
    // what the caller saw.
    if (auto facts = target.absolute ? FileIdentity::readHeld(target.given) : std::nullopt) {
        target.identity = FileIdentity::fromStat(*facts);
        target.type = facts->st_mode & S_IFMT;
        target.allocatedBytes = static_cast<std::int64_t>(facts->st_blocks) * 512;
    }

    if (places && target.absolute) {
        target.mountPoints = places->sharedMountPoints();
        target.inTrashItems = places->isTrashItemsFolder(deletingLastPathComponent(target.spelled));
    }
    return target;
}

bool RemovalTarget::stillHolds(const struct stat& now) const {
    if (!identity) return false;
    return static_cast<std::int64_t>(now.st_dev) == identity->device &&
           static_cast<std::uint64_t>(now.st_ino) == identity->inode && (now.st_mode & S_IFMT) == type;
}

}  // namespace vantry
