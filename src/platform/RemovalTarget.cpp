#include "platform/RemovalTarget.h"

#include "base/PathText.h"
#include "platform/FolderDescent.h"
#include "platform/MountTable.h"
#include "platform/PathResolution.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantry {

namespace {

// An open descriptor, closed when it goes.
struct HeldDescriptor {
    int fd = -1;
    explicit HeldDescriptor(int value) : fd(value) {}
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;
    ~HeldDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The path the kernel knows an open folder by, or none when it names no
// folder of this file-system view (deleted since, or too long to say).
std::optional<std::string> pathOfDescriptor(int fd) {
    auto path = readLinkAt(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str());
    if (!path || !path->starts_with('/') || path->ends_with(" (deleted)")) return std::nullopt;
    return path;
}

// A symbolic link whose target does not exist.
bool leadsNowhere(int folder, const char* name) {
    struct stat info {};
    return ::fstatat(folder, name, &info, 0) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The last folder named through its descriptor in one list of targets, so
// the items of one folder ask the kernel its name once: reused only for the
// same text whose folder, opened afresh, is the same object.
struct TargetFolderName {
    std::string text;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    std::vector<std::string> links;  // the links crossed on the way to it
};

// Where the links a path's folders cross stand, as the kernel meets them.
std::vector<std::string> linksCrossedTo(std::string_view folder) {
    std::vector<std::string> links;
    resolveSymbolicLinks(folder, &links);
    return links;
}

std::optional<TargetFolderName> nameOfFolder(int fd, std::string_view text, std::optional<TargetFolderName>* last) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    if (last && *last && (*last)->text == text && (*last)->device == info.st_dev && (*last)->inode == info.st_ino) {
        return *last;
    }
    auto path = pathOfDescriptor(fd);
    if (!path) return std::nullopt;
    TargetFolderName named{std::string(text), info.st_dev, info.st_ino, *path, linksCrossedTo(text)};
    if (last) *last = named;
    return named;
}

struct ItemFacts {
    std::optional<struct stat> facts;
    std::string located;
    std::optional<std::string> leadsTo;
    std::vector<std::string> linksOnTheWay;
};

// The item at a path whose last component is a plain name: its folder
// opened with links followed, as the kernel walks to it, and the item
// opened there without following a link. None when the folder cannot be
// opened or named; then nothing lies at the path as written either, or the
// caller falls back to reading it by its text.
std::optional<ItemFacts> readThroughFolder(const std::string& path, std::optional<TargetFolderName>* last) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    const std::string_view folderPath = slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash);
    auto opened = FolderDescent::descend(AT_FDCWD, folderPath, true);
    if (!opened) return std::nullopt;
    HeldDescriptor folder(*opened);
    auto named = nameOfFolder(folder.fd, folderPath, last);
    if (!named) return std::nullopt;
    const std::string* known = &named->path;

    ItemFacts item;
    item.located = *known == "/" ? "/" + name : *known + "/" + name;
    item.linksOnTheWay = std::move(named->links);
    HeldDescriptor held(::openat(folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (held.fd < 0) return item;
    struct stat info {};
    if (::fstat(held.fd, &info) != 0) return item;
    item.facts = info;
    if (S_ISLNK(info.st_mode) && !leadsNowhere(folder.fd, name.c_str())) {
        auto text = readLinkAt(held.fd, "");
        if (text && !text->empty()) {
            std::string leads = resolveSymbolicLinks(text->front() == '/' ? *text : *known + "/" + *text);
            if (leads != item.located) item.leadsTo = std::move(leads);
        }
    }
    return item;
}

bool endsInPlainName(std::string_view path) {
    if (path.size() < 2 || path.back() == '/') return false;
    std::string_view name = path.substr(path.rfind('/') + 1);
    return name != "." && name != "..";
}

// The same read by the path's text alone, for a path whose last component
// is no plain name (a trailing "/", "." or "..") or whose folder the kernel
// does not name. A trailing "/" makes the kernel follow the last name, as
// "." and ".." do.
ItemFacts readByText(const std::string& path, bool readIdentity) {
    ItemFacts item;
    if (readIdentity) item.facts = FileIdentity::readHeld(path);
    const bool followsLast = path.size() > 1 && path.back() == '/';
    item.located = followsLast ? resolveSymbolicLinks(path) : resolveParentKeepingName(path);
    // A last ".", ".." or "/" makes the kernel follow the last name too.
    if (endsInPlainName(path)) {
        const std::size_t slash = path.rfind('/');
        item.linksOnTheWay = linksCrossedTo(slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash));
    } else {
        item.linksOnTheWay = linksCrossedTo(path);
    }
    struct stat info {};
    const bool dangling = ::lstat(item.located.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                          ::stat(item.located.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
    if (!dangling) {
        std::string leads = resolveSymbolicLinks(path);
        if (leads != item.located) item.leadsTo = std::move(leads);
    }
    return item;
}


// The mount table a list of targets reads once, and only when a target
// lies below a mount: through a place table's, else the live one.
struct TargetMounts {
    const Places* places = nullptr;
    std::optional<std::vector<MountEntry>> entries;

    const std::vector<MountEntry>& read() {
        if (!entries) entries = MountTable::read(places ? std::string_view(places->mountTableRoot()) : std::string_view());
        return *entries;
    }
};

bool liesBelowAMount(const std::string& path, const std::vector<std::string>& points) {
    for (const auto& point : points) {
        if (path == point || (path.size() > point.size() && path.starts_with(point) && path[point.size()] == '/')) {
            return true;
        }
    }
    return false;
}

// The door, with the folder named for the target before it in a list.
RemovalTarget resolveAfter(std::string_view path, const Places* places, std::optional<TargetFolderName>* last,
                           TargetMounts& mounts) {
    RemovalTarget target;
    target.given = std::string(path);
    target.absolute = path.starts_with('/') && path.find('\0') == std::string_view::npos;
    target.expanded = expandTilde(path);

    if (target.expanded.starts_with('/') && target.expanded.find('\0') == std::string::npos) {
        // A "~" path is located for the guard, but the funnel, which
        // refuses it, reads no identity of it.
        std::optional<ItemFacts> item;
        if (endsInPlainName(target.expanded)) item = readThroughFolder(target.expanded, last);
        if (!item) item = readByText(target.expanded, target.absolute);
        if (item->facts && target.absolute) {
            target.identity = FileIdentity::fromStat(*item->facts);
            target.type = item->facts->st_mode & S_IFMT;
            target.allocatedBytes = static_cast<std::int64_t>(item->facts->st_blocks) * 512;
            target.linkCount = static_cast<std::uint64_t>(item->facts->st_nlink);
        }
        target.standard = std::move(item->located);
        target.leadsTo = std::move(item->leadsTo);
        target.linksOnTheWay = std::move(item->linksOnTheWay);
        if (places) target.mountPoints = places->sharedMountPoints();
        // Only a path below a mount other than "/" can lie below a bind.
        const bool mayBeBound = !target.mountPoints || liesBelowAMount(target.standard, *target.mountPoints);
        target.source = mayBeBound ? throughBindMounts(target.standard, mounts.read()) : target.standard;
    }

    if (places && target.absolute) {
        target.base = baseHolding(*places, target.standard);
        target.inTrashItems = places->isTrashItemsFolder(deletingLastPathComponent(target.standard));
        if (auto info = target.inTrashItems ? Trash::infoFileOf(target.standard) : std::nullopt) {
            auto companion = std::make_shared<RemovalTarget>(resolveAfter(*info, places, nullptr, mounts));
            if (companion->exists()) target.trashInfo = std::move(companion);
        }
    }
    return target;
}

}  // namespace

RemovalTarget RemovalTarget::resolve(std::string_view path, const Places* places) {
    TargetMounts mounts{places, std::nullopt};
    return resolveAfter(path, places, nullptr, mounts);
}

std::vector<RemovalTarget> RemovalTarget::resolveAll(const std::vector<std::string>& paths, const Places* places) {
    std::vector<RemovalTarget> targets;
    targets.reserve(paths.size());
    std::optional<TargetFolderName> last;
    TargetMounts mounts{places, std::nullopt};
    for (const auto& path : paths) targets.push_back(resolveAfter(path, places, &last, mounts));
    return targets;
}

bool RemovalTarget::stillHolds(const struct stat& now) const {
    if (!identity || (now.st_mode & S_IFMT) != type) return false;
    const FileIdentity seen = FileIdentity::fromStat(now);
    if (seen.device != identity->device || seen.inode != identity->inode) return false;
    // A file rewritten in place keeps its inode: only its time tells. A
    // folder's time moves with every entry made in it, which changes nothing
    // of what was judged.
    return type == S_IFDIR || !identity->modified || seen.modified == identity->modified;
}

}  // namespace vantry
