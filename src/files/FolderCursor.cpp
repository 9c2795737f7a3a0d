/*
 * Splits paths into folder and name, and opens or stats files relative to a folder descriptor that
 * enter keeps between calls. Callers gain from it only when files of one folder come one after
 * another, since a single folder is held at a time. A cursor changes its own buffers on each call,
 * so each worker needs its own.
 */
#include "files/FolderCursor.h"

#include "platform/FolderDescent.h"
#include "platform/ConcurrentPerform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {

// The views point into `path`, which must outlive them. "/a" gives "/" and "a"; "a/b/" gives "a/b"
// and an empty name.
PathPlace placeOfPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

std::expected<FileStatus, int> FolderCursor::status(const PathPlace& place) {
    if (!enter(place.folder)) return std::unexpected(error_);
    return FileStatus::readAt(fd_, nameOf(place));
}

std::optional<QuietFile> FolderCursor::open(const PathPlace& place) {
    if (!enterFolders_ && !place.folder.empty()) {
        name_.assign(place.folder);
        if (name_.back() != '/') name_.push_back('/');
        name_.append(place.name);
        auto file = openQuietly(name_, false);
        if (!file) return std::nullopt;
        return std::move(*file);
    }
    if (!enter(place.folder)) return std::nullopt;
    QuietFile file(fd_, nameOf(place), false, false);
    if (!file.isOpen()) return std::nullopt;
    return file;
}

// A failure is remembered too: fd_ stays -1 with entered_ set, so later files of that folder fail
// at once with the same error_.
bool FolderCursor::enter(std::string_view folder) {
    if (entered_ && folder == folder_) return fd_ != -1;
    close();
    folder_.assign(folder);
    entered_ = true;
    if (folder_.empty()) {
        // AT_FDCWD is negative but not -1: the check above takes it as open, and close() leaves it
        // alone.
        fd_ = AT_FDCWD;
        return true;
    }
    auto opened = FolderDescent::descend(AT_FDCWD, folder_, true);
    if (!opened) {
        error_ = opened.error();
        return false;
    }
    fd_ = *opened;
    return true;
}

// Copied because a string_view need not end in a null; the pointer holds until name_ changes.
const char* FolderCursor::nameOf(const PathPlace& place) {
    name_.assign(place.name);
    return name_.c_str();
}

void FolderCursor::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    entered_ = false;
}

// On 8 cores, 10,000 files give takes of 78; 1,000 would give 7 and are raised to 32.
std::size_t filesPerTake(std::size_t files) {
    return std::clamp<std::size_t>(files / (usableCores() * 16), 32, 4096);
}

std::vector<std::uint32_t> inOrder(std::size_t count) {
    std::vector<std::uint32_t> order(count);
    for (std::size_t index = 0; index < count; ++index) order[index] = static_cast<std::uint32_t>(index);
    return order;
}

}  // namespace vantry
