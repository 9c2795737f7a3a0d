#include "platform/Trash.h"

#include "platform/FolderOnTheWay.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Places.h"
#include "platform/linux/PlacePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vantry {

namespace {

constexpr int kMaximumNames = 10'000;

const Log& trashLog() {
    static const Log log("disk");
    return log;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

std::optional<std::uint64_t> mountIdOf(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) != 0) return std::nullopt;
    if (!(info.stx_mask & STATX_MNT_ID)) return std::nullopt;
    return info.stx_mnt_id;
}

// A folder below `parent` that belongs to this user, made (mode 0700) when it
// is missing; never a link.
Descriptor ownFolder(int parent, const std::string& name, uid_t uid) {
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && ::mkdirat(parent, name.c_str(), 0700) == 0) {
        fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    Descriptor folder(fd);
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0 || info.st_uid != uid) return Descriptor();
    return folder;
}

struct OpenTrash {
    Descriptor files;
    Descriptor info;
    std::string folder;
};

// `onDisk`: a disk's per-user Trash, which nobody else may write to.
std::optional<OpenTrash> openTrash(int top, const std::string& topPath, const std::string& name, uid_t uid,
                                   bool onDisk = false) {
    Descriptor trash = ownFolder(top, name, uid);
    if (!trash) return std::nullopt;
    struct stat facts {};
    if (onDisk && (::fstat(trash.get(), &facts) != 0 || (facts.st_mode & (S_IWGRP | S_IWOTH)))) return std::nullopt;
    OpenTrash opened{ownFolder(trash.get(), "files", uid), ownFolder(trash.get(), "info", uid),
                     (topPath == "/" ? std::string() : topPath) + "/" + name};
    if (!opened.files || !opened.info) return std::nullopt;
    return opened;
}

// The home Trash, made when missing (its parents too, as the data folder may not exist yet).
std::optional<OpenTrash> openHomeTrash(const Places& places) {
    const std::string& data = places.readingBase(BaseFolder::data);
    // Folders on the way the user may pass but not list are held by their path.
    Descriptor folder(openFolderOnTheWay(AT_FDCWD, "/"));
    std::string walked;
    std::size_t position = 1;
    while (folder && position <= data.size()) {
        std::size_t slash = data.find('/', position);
        if (slash == std::string::npos) slash = data.size();
        std::string name = data.substr(position, slash - position);
        position = slash + 1;
        if (name.empty()) continue;
        walked += "/" + name;
        int next = openFolderOnTheWay(folder.get(), name.c_str());
        if (next < 0 && errno == ENOENT && ::mkdirat(folder.get(), name.c_str(), 0700) == 0) {
            next = openFolderOnTheWay(folder.get(), name.c_str());
        }
        folder = Descriptor(next);
    }
    if (!folder) return std::nullopt;
    return openTrash(folder.get(), data, "Trash", places.uid());
}

// <top>/.Trash/<uid> when the administrator made <top>/.Trash a sticky
// folder (not a link), else <top>/.Trash-<uid>.
std::optional<OpenTrash> openDiskTrash(int top, const std::string& topPath, uid_t uid) {
    const std::string uidText = std::to_string(uid);
    Descriptor shared(::openat(top, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (shared && ::fstat(shared.get(), &info) == 0 && (info.st_mode & S_ISVTX)) {
        if (auto trash =
                openTrash(shared.get(), (topPath == "/" ? std::string() : topPath) + "/.Trash", uidText, uid, true)) {
            return trash;
        }
    }
    return openTrash(top, topPath, ".Trash-" + uidText, uid, true);
}

std::string folderPath(int fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buffer(4096, '\0');
    ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

std::string deletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// "name", "name.2", ... with the number before the extension of a file name.
std::string numbered(const std::string& name, int number) {
    if (number < 2) return name;
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "." + std::to_string(number);
    return name.substr(0, dot) + "." + std::to_string(number) + name.substr(dot);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

std::string Trash::percentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : path) {
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                     byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            encoded.push_back(static_cast<char>(byte));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

namespace {

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The last component of a path without trailing slashes, and the rest before it.
std::pair<std::string_view, std::string_view> splitLast(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::optional<std::string> Trash::infoFolderOf(std::string_view itemsFolder) {
    while (itemsFolder.size() > 1 && itemsFolder.back() == '/') itemsFolder.remove_suffix(1);
    auto [trash, filesName] = splitLast(itemsFolder);
    if (filesName != "files" || trash.empty()) return std::nullopt;
    auto [above, trashName] = splitLast(trash);
    const bool named = trashName == "Trash" ||
                       (trashName.starts_with(".Trash-") && isDigits(trashName.substr(7))) ||
                       (isDigits(trashName) && splitLast(above).second == ".Trash");
    if (!named) return std::nullopt;
    std::string infoFolder = std::string(trash) + "/info";
    struct stat info {};
    if (::lstat(infoFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return infoFolder;
}

std::optional<std::string> Trash::infoFileOf(std::string_view itemPath) {
    auto [files, name] = splitLast(itemPath);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    auto infoFolder = infoFolderOf(files);
    if (!infoFolder) return std::nullopt;
    return *infoFolder + "/" + std::string(name) + ".trashinfo";
}

std::optional<Trash::Entry> Trash::entryOf(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // The outermost component that lies directly in a Trash's files/ (a
    // trashed folder may itself hold something shaped like a Trash), or the
    // path itself as an info file.
    std::optional<Entry> found;
    for (std::string_view item = path; !item.empty();) {
        auto [folder, name] = splitLast(item);
        if (folder.empty() || name.empty()) break;
        auto [trash, folderName] = splitLast(folder);
        if (folderName == "info" && item == path && name.ends_with(".trashinfo") && name.size() > 10) {
            std::string files = std::string(trash) + "/files/" + std::string(name.substr(0, name.size() - 10));
            if (auto info = infoFileOf(files); info && *info == path) found = Entry{files, *info};
        } else if (folderName == "files") {
            if (auto info = infoFileOf(item)) found = Entry{std::string(item), *info};
        }
        item = folder;
    }
    return found;
}

std::vector<std::size_t> Trash::distinctFolders(const std::vector<std::string>& folders) {
    using Identity = std::pair<dev_t, ino_t>;
    auto identity = [](const std::string& path, bool follow) -> std::optional<Identity> {
        struct stat info {};
        if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) return std::nullopt;
        if (!follow && S_ISLNK(info.st_mode)) return std::nullopt;
        return Identity{info.st_dev, info.st_ino};
    };
    std::set<Identity> plain;
    for (const auto& folder : folders) {
        if (auto found = identity(folder, false)) plain.insert(*found);
    }
    std::set<Identity> taken;
    std::vector<std::size_t> distinct;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        if (auto own = identity(folders[index], false)) {
            if (!taken.insert(*own).second) continue;
        } else if (auto target = identity(folders[index], true); target && plain.contains(*target)) {
            continue;
        }
        distinct.push_back(index);
    }
    return distinct;
}

Trash::DiskTrashCheck Trash::checkDiskTrash(const std::string& folder, uid_t uid) {
    struct stat facts {};
    if (::lstat(folder.c_str(), &facts) != 0) return DiskTrashCheck::missing;
    if (!S_ISDIR(facts.st_mode)) return DiskTrashCheck::notAFolder;
    if (facts.st_uid != uid) return DiskTrashCheck::notTheUsers;
    if (facts.st_mode & (S_IWGRP | S_IWOTH)) return DiskTrashCheck::writableByOthers;
    return DiskTrashCheck::usable;
}

std::vector<std::string> Trash::diskTrashItemFolders(const std::string& top, uid_t uid) {
    const std::string base = top == "/" ? std::string() : top;
    const std::string user = std::to_string(uid);
    std::vector<std::string> perUser;
    struct stat shared {};
    if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        perUser.push_back(base + "/.Trash/" + user);
    }
    perUser.push_back(base + "/.Trash-" + user);
    std::vector<std::string> folders;
    for (const auto& folder : perUser) {
        if (isUsableDiskTrash(folder, uid)) folders.push_back(folder + "/files");
    }
    return folders;
}

std::vector<std::string> Trash::linkedDiskTrashItemFolders(const std::string& top, uid_t uid) {
    const std::string base = top == "/" ? std::string() : top;
    const std::string user = std::to_string(uid);
    auto isLink = [](const std::string& path) {
        struct stat facts {};
        return ::lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode);
    };
    std::vector<std::string> folders;
    struct stat shared {};
    const bool sharedIsFolder = ::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode);
    if (isLink(base + "/.Trash") || (sharedIsFolder && isLink(base + "/.Trash/" + user))) {
        folders.push_back(base + "/.Trash/" + user + "/files");
    }
    if (isLink(base + "/.Trash-" + user)) folders.push_back(base + "/.Trash-" + user + "/files");
    return folders;
}

bool Trash::isUsableDiskTrash(const std::string& folder, uid_t uid) {
    switch (checkDiskTrash(folder, uid)) {
        case DiskTrashCheck::usable: return true;
        case DiskTrashCheck::missing: return false;
        case DiskTrashCheck::notAFolder:
            trashLog().notice("a disk's Trash {} is not a folder; it is left alone", priv(folder));
            return false;
        case DiskTrashCheck::notTheUsers:
            trashLog().notice("a disk's Trash {} belongs to another user; it is left alone", priv(folder));
            return false;
        case DiskTrashCheck::writableByOthers:
            trashLog().notice("a disk's Trash {} may be written by others; it is left alone", priv(folder));
            return false;
    }
    return false;
}

std::string Trash::noTrashSentence(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return "The disk that holds \u201C" + name + "\u201D has no Trash Vantry can use, so it was left where it is.";
}

std::optional<std::string> Trash::linkOnTheWay(const std::string& itemsFolder) {
    return placePaths::trashLinkOnTheWay(itemsFolder);
}

std::string Trash::linkedTrashSentence(const std::string& shown) {
    return "The Trash at " + shown + " is a link to another folder, so Vantry leaves it alone and counts "
           "nothing in it.";
}

std::expected<Trash::Placement, FileWriteError> Trash::moveEntry(int parent, const std::string& name,
                                                             const std::string& path, const Places& places) {
    struct stat item {};
    if (::fstatat(parent, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::unexpected(FileWriteError::fromErrno(errno, path));
    }
    const auto noTrash = [&] { return std::unexpected(FileWriteError::described(path, noTrashSentence(path))); };
    auto itemMount = mountIdOf(parent);
    if (!itemMount) return noTrash();

    // The home Trash when it is on the item's file system, else the Trash of
    // the disk the item is on.
    std::optional<OpenTrash> trash;
    std::string recordedPath;
    if (auto home = openHomeTrash(places); home && mountIdOf(home->files.get()) == itemMount) {
        trash = std::move(home);
        recordedPath = path;
    } else {
        std::optional<MountEntry> disk;
        for (auto& entry : MountTable::read(places.mountTableRoot())) {
            if (entry.mountId == *itemMount) disk = std::move(entry);
        }
        if (!disk) return noTrash();
        Descriptor top(::open(disk->mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!top || mountIdOf(top.get()) != itemMount) return noTrash();
        // Where the item is on this disk, as the kernel names the folder that holds it.
        std::string holder = folderPath(parent);
        std::string topPath = disk->mountPoint == "/" ? std::string() : disk->mountPoint;
        if (holder != disk->mountPoint && !holder.starts_with(topPath + "/")) return noTrash();
        std::string relative = holder.substr(std::min(holder.size(), topPath.size()));
        while (relative.starts_with('/')) relative.erase(0, 1);
        recordedPath = relative.empty() ? name : relative + "/" + name;
        trash = openDiskTrash(top.get(), disk->mountPoint, places.uid());
        if (!trash) return noTrash();
    }

    const std::string record =
        "[Trash Info]\nPath=" + percentEncoded(recordedPath) + "\nDeletionDate=" + deletionDate() + "\n";
    for (int number = 1; number <= kMaximumNames; ++number) {
        std::string candidate = numbered(name, number);
        std::string infoName = candidate + ".trashinfo";
        int info = ::openat(trash->info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0600);
        if (info < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(FileWriteError::fromErrno(errno, path));
        }
        bool written = writeAll(info, record);
        int closeError = ::close(info) == 0 ? 0 : errno;
        if (!written || closeError) {
            int error = closeError ? closeError : (errno ? errno : EIO);
            ::unlinkat(trash->info.get(), infoName.c_str(), 0);
            return std::unexpected(FileWriteError::fromErrno(error, path));
        }
        if (::renameat2(parent, name.c_str(), trash->files.get(), candidate.c_str(), RENAME_NOREPLACE) == 0) {
            return Placement{trash->folder, candidate};
        }
        int error = errno;
        ::unlinkat(trash->info.get(), infoName.c_str(), 0);
        if (error == EEXIST) continue;
        return std::unexpected(FileWriteError::fromErrno(error, path));
    }
    return std::unexpected(FileWriteError::fromErrno(EEXIST, path));
}

}  // namespace vantry
