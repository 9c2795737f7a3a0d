/*
 * Reads file status through statx and converts it to a FileStatus. Paths, names within an open
 * folder and open descriptors all end in fromStatx, so the three give the same fields, and
 * failures come back as errno values. A separate query tells whether a file system records access
 * times.
 */
#include "platform/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace vantry {

namespace {

Date dateOf(const struct statx_timestamp& stamp) {
    // Nanoseconds count forward even before 1970: -1 s with 500000000 ns is half a second before
    // the epoch.
    auto since = std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec);
    return Date(std::chrono::duration_cast<Date::duration>(since));
}

FileStatus fromStatx(const struct statx& info) {
    FileStatus status;
    switch (info.stx_mode & S_IFMT) {
        case S_IFREG: status.type = FileStatus::Type::regular; break;
        case S_IFDIR: status.type = FileStatus::Type::directory; break;
        case S_IFLNK: status.type = FileStatus::Type::symlink; break;
        default: status.type = FileStatus::Type::other; break;
    }
    // Major number in the high half, minor in the low: 8:1 becomes 0x800000001. This is not the
    // layout of st_dev, so the two must not be compared.
    status.device = (static_cast<std::uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
    status.inode = info.stx_ino;
    status.size = static_cast<std::int64_t>(info.stx_size);
    status.linkCount = info.stx_nlink;
    // statx counts in units of 512 bytes whatever the file system's block size, so 8 blocks are
    // 4096 bytes. Without the mask bit the field is left unset.
    if (info.stx_mask & STATX_BLOCKS) status.allocatedBytes = static_cast<std::int64_t>(info.stx_blocks) * 512;
    status.accessed = dateOf(info.stx_atime);
    status.modified = dateOf(info.stx_mtime);
    status.created = FileStatus::birthTime(info.stx_mask & STATX_BTIME, info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
#ifdef STATX_ATTR_MOUNT_ROOT
    // The first test asks whether the attribute is reported at all; without it, a clear bit would
    // say nothing.
    status.isMountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
#endif
    return status;
}

std::expected<FileStatus, int> readStatus(int folder, const char* name, bool followLinks) {
    // Not cleared first: a successful statx writes the whole record, and this
    // runs once per file of every walk.
    struct statx info;
    int flags = AT_NO_AUTOMOUNT | (followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
    if (::statx(folder, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return std::unexpected(errno);
    return fromStatx(info);
}

}  // namespace

std::optional<Date> FileStatus::birthTime(bool reported, std::int64_t seconds, std::uint32_t nanoseconds) {
    // An all-zero time is taken as unknown, not as 1 January 1970.
    if (!reported || (seconds == 0 && nanoseconds == 0)) return std::nullopt;
    return dateOf(statx_timestamp{.tv_sec = seconds, .tv_nsec = nanoseconds, .__reserved = 0});
}

std::expected<FileStatus, int> FileStatus::read(const std::string& path, bool followLinks) {
    if (path.empty()) return std::unexpected(ENOENT);
    return readStatus(AT_FDCWD, path.c_str(), followLinks);
}

std::expected<FileStatus, int> FileStatus::readAt(int folder, const char* name, bool followLinks) {
    return readStatus(folder, name, followLinks);
}

std::expected<FileStatus, int> FileStatus::readOpen(int fd) {
    struct statx info;
    // With AT_EMPTY_PATH and an empty name, statx describes the descriptor itself, so a rename
    // since the open doesn't matter.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return std::unexpected(errno);
    return fromStatx(info);
}

std::optional<bool> accessTimesRecorded(const std::string& path) {
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // No value means the question failed. True only means noatime is off; a relatime mount also
    // gives true, though it updates the time less often.
    return (info.f_flag & ST_NOATIME) == 0;
}

}  // namespace vantry
