#include "privileged/FileSystemPlacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vantry {

bool FileSystemPlacement::sameAs(const FileSystemPlacement& other) const {
    if (device != other.device) return false;
    return !mount || !other.mount || *mount == *other.mount;
}

std::optional<FileSystemPlacement> FileSystemPlacement::of(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) == 0) {
        FileSystemPlacement placement;
        placement.device = makedev(info.stx_dev_major, info.stx_dev_minor);
        if (info.stx_mask & STATX_MNT_ID) placement.mount = info.stx_mnt_id;
        return placement;
    }
    struct stat plain {};
    if (::fstat(fd, &plain) != 0) return std::nullopt;
    return FileSystemPlacement{plain.st_dev, std::nullopt};
}

bool isMountTop(int directory) {
    // ".." of a mount's top is the folder it is mounted on, in the mount below.
    int parent = ::openat(directory, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    auto here = FileSystemPlacement::of(directory);
    auto above = FileSystemPlacement::of(parent);
    ::close(parent);
    return here && above && !here->sameAs(*above);
}

}  // namespace vantry
