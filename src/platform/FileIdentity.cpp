#include "platform/FileIdentity.h"

#include "platform/FolderDescent.h"

#include <fcntl.h>
#include <unistd.h>

namespace vantry {

FileIdentity FileIdentity::fromStat(const struct stat& info) {
    FileIdentity identity;
    identity.device = static_cast<std::int64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    auto since = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    identity.modified = Date(std::chrono::duration_cast<Date::duration>(since));
    identity.isDirectory = S_ISDIR(info.st_mode);
    return identity;
}

std::optional<FileIdentity> FileIdentity::read(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // A path beyond the length limit is read through its folders, so a file
    // a walk found deep down is never taken for gone.
    auto place = FolderDescent::to(path);
    if (!place) return std::nullopt;
    struct stat info {};
    if (::fstatat(place->folder(), place->name(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return fromStat(info);
}

std::optional<struct stat> FileIdentity::readHeld(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto place = FolderDescent::to(path);
    if (!place) return std::nullopt;
    int held = ::openat(place->folder(), place->name(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) return std::nullopt;
    struct stat info {};
    const bool read = ::fstat(held, &info) == 0;
    ::close(held);
    if (!read) return std::nullopt;
    return info;
}

bool FileIdentity::matches(const FileIdentity& other) const {
    if (device != other.device || inode != other.inode) return false;
    // A folder's time moves whenever an entry inside it changes.
    if (isDirectory || other.isDirectory) return isDirectory && other.isDirectory;
    return modified == other.modified;
}

}  // namespace vantry
