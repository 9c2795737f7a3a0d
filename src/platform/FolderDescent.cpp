/*
 * Splits a path too long for one system call into an open parent folder and a last name, which an
 * `*at` call can then take. Descending opens one folder relative to the last and drops the
 * previous descriptor on the way, so a deep path doesn't hold a descriptor per level. The status
 * and open helpers at the end go straight to the path when it fits and through the descent when it
 * doesn't.
 */
#include "platform/FolderDescent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vantry {

namespace {

// O_PATH needs no read permission on the folder itself. O_DIRECTORY also matters for refusing
// links: O_PATH with O_NOFOLLOW alone would open the link itself, and with O_DIRECTORY that fails.
constexpr int kLookupFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Replaces `current` by the folder at `piece` below it; the descriptor we
// were handed by the caller is never closed here.
bool step(int& current, int from, std::string_view piece, int flags, int& error) {
    const std::string name(piece);
    int next = ::openat(current, name.c_str(), flags);
    // Closed only after openat has resolved against it, and on failure too, so a caller whose step
    // failed has nothing left to close.
    if (current != from && current >= 0) ::close(current);
    current = next;
    if (next < 0) error = errno;
    return next >= 0;
}

}  // namespace

std::expected<int, int> FolderDescent::descend(int from, std::string_view relative, bool followLinks) {
    int current = from;
    int error = 0;
    // openat refuses an empty name; "." gives a fresh descriptor the caller can close without
    // losing `from`.
    if (relative.empty()) {
        if (!step(current, from, ".", kLookupFlags, error)) return std::unexpected(error);
        return current;
    }
    if (!followLinks) {
        // One component at a time, so a link anywhere on the way is refused.
        std::size_t position = 0;
        if (relative.front() == '/') {
            if (!step(current, from, "/", kLookupFlags | O_NOFOLLOW, error)) return std::unexpected(error);
            position = 1;
        }
        while (position < relative.size()) {
            std::size_t slash = relative.find('/', position);
            if (slash == std::string_view::npos) slash = relative.size();
            // An empty component, as in "a//b", is skipped.
            if (slash > position &&
                !step(current, from, relative.substr(position, slash - position), kLookupFlags | O_NOFOLLOW, error)) {
                return std::unexpected(error);
            }
            position = slash + 1;
        }
        if (current == from && !step(current, from, ".", kLookupFlags, error)) return std::unexpected(error);
        return current;
    }
    // Pieces as long as the kernel takes, each cut at a slash.
    std::size_t position = 0;
    while (position < relative.size()) {
        std::string_view piece = relative.substr(position);
        if (piece.size() > kLongestPiece) {
            // With slashes at 4090 and 4100, the search back from 4095 finds 4090: the piece is
            // 4090 bytes, and the next starts at 4091. A cut at 0 keeps the root's slash, since an
            // empty piece would not open.
            std::size_t cut = piece.rfind('/', kLongestPiece);
            if (cut == std::string_view::npos) return std::unexpected(ENAMETOOLONG);
            piece = piece.substr(0, cut == 0 ? 1 : cut);
        }
        if (!step(current, from, piece, kLookupFlags, error)) return std::unexpected(error);
        position += piece.size();
        // The slashes between pieces: left in, the next piece would be absolute.
        while (position < relative.size() && relative[position] == '/') ++position;
    }
    return current;
}

std::expected<FolderDescent, int> FolderDescent::to(std::string_view givenPath) {
    if (givenPath.size() <= kLongestPiece) return FolderDescent(AT_FDCWD, std::string(givenPath));
    // Otherwise "/a/b/" would leave an empty last name instead of "b".
    std::string_view path = withoutTrailingSlashes(givenPath);
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::unexpected(ENAMETOOLONG);
    // An empty folder would make `descend` open the current folder instead of the root.
    std::string_view folder = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    auto opened = descend(AT_FDCWD, folder, true);
    if (!opened) return std::unexpected(opened.error());
    return FolderDescent(*opened, std::string(path.substr(slash + 1)));
}

// AT_FDCWD is negative, so the moved-from object's destructor closes nothing.
FolderDescent::FolderDescent(FolderDescent&& other) noexcept
    : folder_(std::exchange(other.folder_, AT_FDCWD)), name_(std::move(other.name_)) {}

FolderDescent& FolderDescent::operator=(FolderDescent&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) ::close(folder_);
        folder_ = std::exchange(other.folder_, AT_FDCWD);
        name_ = std::move(other.name_);
    }
    return *this;
}

FolderDescent::~FolderDescent() {
    if (folder_ >= 0) ::close(folder_);
}

std::expected<FileStatus, int> statusAt(const std::string& path, bool followLinks) {
    if (path.size() <= FolderDescent::kLongestPiece) return FileStatus::read(path, followLinks);
    auto place = FolderDescent::to(path);
    if (!place) return std::unexpected(place.error());
    return FileStatus::readAt(place->folder(), place->name(), followLinks);
}

std::expected<QuietFile, int> openQuietly(const std::string& path, bool followLinks, bool directory) {
    QuietFile file;
    if (path.size() <= FolderDescent::kLongestPiece) {
        file = QuietFile(path, followLinks, directory);
    } else {
        // `place` must outlive the open, as its folder descriptor closes at the end of this block.
        auto place = FolderDescent::to(path);
        if (!place) return std::unexpected(place.error());
        file = QuietFile(place->folder(), place->name(), followLinks, directory);
    }
    if (!file.isOpen()) return std::unexpected(file.error());
    return file;
}

}  // namespace vantry
