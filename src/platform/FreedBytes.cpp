#include "platform/FreedBytes.h"

#include "platform/FileStatus.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

namespace vantry {

std::int64_t freedByTaking(std::uint64_t namesTaken, std::uint64_t linkCount, std::int64_t allocatedBytes) {
    return namesTaken >= linkCount ? allocatedBytes : 0;
}

namespace {

// Objects with more than one name, by device and inode.
struct Shared {
    std::uint64_t namesInside = 0;
    std::uint64_t names = 0;
    std::int64_t bytes = 0;
};
using SharedObjects = std::map<std::pair<std::uint64_t, std::uint64_t>, Shared>;

// A folder below, opened beneath its parent without following a link and
// without moving its access time where the kernel lets us.
int openBeneath(int parent, const char* name) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name, kFlags | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = ::openat(parent, name, kFlags);
    return fd;
}

// Everything below the open folder (which it takes), on the top's disk only:
// one descriptor per level, so a wide folder holds no more than a deep one.
bool walk(int fd, std::uint64_t device, FolderDeparture& departure, SharedObjects& shared) {
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto status = FileStatus::readAt(::dirfd(listing), entry->d_name);
        if (!status || status->isMountRoot || status->device != device) continue;
        const std::int64_t bytes = status->allocatedBytes.value_or(0);
        if (status->isDirectory()) {
            // A folder has no name but its own outside it: it goes with its parent.
            departure.freedBytes += bytes;
            const int child = openBeneath(::dirfd(listing), entry->d_name);
            if (child < 0) continue;
            // Only while it is still the folder the listing named.
            auto opened = FileStatus::readOpen(child);
            if (!opened || opened->device != status->device || opened->inode != status->inode) {
                ::close(child);
                continue;
            }
            walk(child, device, departure, shared);
        } else if (status->linkCount <= 1) {
            departure.freedBytes += bytes;
        } else {
            auto& object = shared[{status->device, status->inode}];
            ++object.namesInside;
            object.names = status->linkCount;
            object.bytes = bytes;
        }
    }
    ::closedir(listing);
    return true;
}

}  // namespace

std::optional<FolderDeparture> folderDeparture(int folder) {
    auto top = FileStatus::readOpen(folder);
    if (!top || !top->isDirectory()) return std::nullopt;
    const int own = openBeneath(folder, ".");
    if (own < 0) return std::nullopt;
    FolderDeparture departure;
    departure.freedBytes = top->allocatedBytes.value_or(0);
    SharedObjects shared;
    if (!walk(own, top->device, departure, shared)) return std::nullopt;
    for (const auto& [key, object] : shared) {
        const std::int64_t freed = freedByTaking(object.namesInside, object.names, object.bytes);
        departure.freedBytes += freed;
        if (freed < object.bytes) departure.dataStaysElsewhere = true;
    }
    return departure;
}

std::optional<FolderDeparture> folderDeparture(const std::string& folder) {
    const int fd = openBeneath(AT_FDCWD, folder.c_str());
    if (fd < 0) return std::nullopt;
    auto departure = folderDeparture(fd);
    ::close(fd);
    return departure;
}

std::int64_t SharedNames::counted(std::uint64_t device, std::uint64_t inode, bool hasOtherNames,
                                  std::int64_t bytes) {
    if (!hasOtherNames) return bytes;
    std::lock_guard lock(mutex_);
    return met_.insert(Key{device, inode}).second ? bytes : 0;
}

std::int64_t SharedNames::counted(const FileStatus& status, std::int64_t bytes) {
    return counted(status.device, status.inode, status.isRegular() && status.linkCount > 1, bytes);
}

}  // namespace vantry
