#include "privileged/SafeRemoval.h"

#include "platform/FolderOnTheWay.h"
#include "privileged/FileSystemPlacement.h"
#include "privileged/PrivilegedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vantry::SafeRemoval {

namespace {

// Opens a directory below `parent` for deletion. `unlinkError` is what the
// unlink of that entry said: a file that refused with EPERM is a file the
// system protects, not one that changed under us.
std::expected<int, Failure> openChildDirectory(int parent, const std::string& name, int unlinkError) {
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOTDIR && (unlinkError == EPERM || unlinkError == EACCES)) {
            return std::unexpected(Denied{unlinkError});
        }
        if (error == ELOOP || error == ENOTDIR) return std::unexpected(EscapedRoot{name});
        if (error == ENOENT) return std::unexpected(NotFound{});
        return std::unexpected(Denied{error});
    }
    auto parentPlace = FileSystemPlacement::of(parent);
    auto childPlace = FileSystemPlacement::of(fd);
    if (!parentPlace || !childPlace) {
        ::close(fd);
        return std::unexpected(Denied{EIO});
    }
    if (!childPlace->sameAs(*parentPlace)) {
        ::close(fd);
        return std::unexpected(Denied{EXDEV});
    }
    return fd;
}

struct Level {
    DIR* stream = nullptr;
    int parent = -1;  // the descriptor of the directory that holds this one
    std::string name;
    std::optional<Failure> firstFailure;
};

// An entry someone else removed first is gone as wanted, no failure: were it
// remembered, a folder that then stays (someone wrote to it meanwhile) would
// be answered as gone.
void remember(Level& level, std::optional<Failure> failure) {
    if (failure && std::holds_alternative<NotFound>(*failure)) return;
    if (failure && !level.firstFailure) level.firstFailure = std::move(failure);
}

// Removes the directory of a finished level from its parent.
std::optional<Failure> finishLevel(Level& level) {
    ::closedir(level.stream);
    level.stream = nullptr;
    if (level.firstFailure && std::holds_alternative<EscapedRoot>(*level.firstFailure)) return level.firstFailure;
    if (::unlinkat(level.parent, level.name.c_str(), AT_REMOVEDIR) == 0) return std::nullopt;
    int error = errno;
    if (level.firstFailure) return level.firstFailure;
    if (error == ENOENT) return NotFound{};
    return Denied{error};
}

std::optional<Failure> unlinkOrDescend(const std::string& name, int directory, std::vector<Level>& stack);

// Deletes the tree at (parent, name) with an explicit stack of open levels, so
// depth costs descriptors (a refused open answers `denied`), never the call stack.
std::optional<Failure> deleteTree(const std::string& name, int parent, int unlinkError) {
    std::vector<Level> stack;
    auto opened = openChildDirectory(parent, name, unlinkError);
    if (!opened) return opened.error();
    DIR* stream = ::fdopendir(*opened);
    if (!stream) {
        int error = errno;
        ::close(*opened);
        return Denied{error};
    }
    stack.push_back(Level{stream, parent, name, std::nullopt});

    std::optional<Failure> answer;
    while (!stack.empty()) {
        Level& top = stack.back();
        errno = 0;
        dirent* entry = ::readdir(top.stream);
        if (!entry) {
            if (errno != 0) remember(top, Denied{errno});
            auto result = finishLevel(top);
            stack.pop_back();
            if (stack.empty()) {
                answer = std::move(result);
            } else {
                remember(stack.back(), std::move(result));
            }
            continue;
        }
        std::string child = entry->d_name;
        if (child == "." || child == "..") continue;
        // Descending pushes onto the stack, which may move `top`.
        std::size_t index = stack.size() - 1;
        auto result = unlinkOrDescend(child, ::dirfd(top.stream), stack);
        remember(stack[index], std::move(result));
    }
    return answer;
}

// Unlinks one entry; when the system says it is a directory, opens it and
// pushes it on the stack (the caller's loop then empties and removes it).
std::optional<Failure> unlinkOrDescend(const std::string& name, int directory, std::vector<Level>& stack) {
    if (::unlinkat(directory, name.c_str(), 0) == 0) return std::nullopt;
    int error = errno;
    if (error == ENOENT) return NotFound{};
    if (error != EPERM && error != EISDIR && error != ENOTEMPTY) return Denied{error};
    auto opened = openChildDirectory(directory, name, error);
    if (!opened) return opened.error();
    DIR* stream = ::fdopendir(*opened);
    if (!stream) {
        int streamError = errno;
        ::close(*opened);
        return Denied{streamError};
    }
    stack.push_back(Level{stream, directory, name, std::nullopt});
    return std::nullopt;
}

// The last component of a path, for naming a place that changed.
std::string lastName(std::string_view path) {
    auto parts = PrivilegedPath::components(path);
    return parts.empty() ? std::string(path) : parts.back();
}

Failure openFailure(int error, const std::string& name) {
    if (error == ELOOP || error == ENOTDIR) return EscapedRoot{name};
    if (error == ENOENT) return NotFound{};
    return Denied{error};
}

// Opens the start's root, its top and then `belowTop` one by one; the
// descriptors in order (the last is the deepest), or the failure with every
// descriptor closed.
std::expected<std::vector<int>, Failure> walk(const Start& start, const std::vector<std::string>& belowTop) {
    const std::string& top = start.topOrRoot();
    std::vector<std::string> toTop;
    if (top != start.root) {
        auto parts = relativeComponents(start.root, top);
        if (!parts) return std::unexpected(OutsideRoot{});
        toTop = std::move(*parts);
    }
    std::vector<int> open;
    auto fail = [&open](Failure failure) -> std::expected<std::vector<int>, Failure> {
        for (int fd : open) ::close(fd);
        return std::unexpected(std::move(failure));
    };
    // A folder on the way the user may pass but not list is held by its path.
    int root = openFolderOnTheWay(AT_FDCWD, start.root.c_str());
    if (root < 0) return fail(Denied{errno});
    open.push_back(root);
    // Above the top, mounts are expected: the top may be a disk or a home of its own.
    for (const auto& name : toTop) {
        int next = openFolderOnTheWay(open.back(), name.c_str(), O_NOFOLLOW);
        if (next < 0) return fail(openFailure(errno, name));
        open.push_back(next);
    }
    auto reference = FileSystemPlacement::of(open.back());
    if (!reference) return fail(Denied{EIO});
    if (start.rule == MountRule::topIsMountPoint && !isMountTop(open.back())) return fail(EscapedRoot{lastName(top)});
    for (const auto& name : belowTop) {
        int next = openFolderOnTheWay(open.back(), name.c_str(), O_NOFOLLOW);
        if (next < 0) return fail(openFailure(errno, name));
        open.push_back(next);
        auto placement = FileSystemPlacement::of(next);
        if (!placement) return fail(Denied{EIO});
        if (!placement->sameAs(*reference)) return fail(Denied{EXDEV});
    }
    return open;
}

// A folder held from the top down that is protected at or below, or the
// item, when a folder, that is protected at all. The item's identity is the
// target's: the descent has just proved it.
std::optional<Failure> protectedOnTheWay(const ProtectedIdentities& identities, const RemovalTarget& target,
                                         const Descent& descent) {
    if (identities.empty()) return std::nullopt;
    const auto& below = descent.below();
    const auto& folders = descent.folders();
    // The folders above the top hold no component of `below`.
    const std::size_t first = folders.size() - (below.size() - 1) - 1;
    for (std::size_t index = 0; index < below.size(); ++index) {
        struct stat info {};
        if (::fstat(folders[first + index], &info) != 0) continue;
        std::string rest;
        for (std::size_t at = index; at < below.size(); ++at) rest += (rest.empty() ? "" : "/") + below[at];
        if (auto held = identities.matchFolderOnTheWay(info.st_dev, info.st_ino, rest)) return Protected{held->name};
    }
    if (target.isDirectory() && target.identity) {
        const auto& item = *target.identity;
        if (auto held = identities.matchItem(static_cast<dev_t>(item.device), static_cast<ino_t>(item.inode))) {
            return Protected{held->name};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string describe(const Failure& failure) {
    if (std::holds_alternative<EscapedRoot>(failure)) return "escapedRoot";
    if (const auto* denied = std::get_if<Denied>(&failure)) return "denied(" + std::to_string(denied->error) + ")";
    if (std::holds_alternative<OutsideRoot>(failure)) return "outsideRoot";
    if (std::holds_alternative<Replaced>(failure)) return "replaced";
    if (std::holds_alternative<Protected>(failure)) return "protected";
    return "notFound";
}

std::optional<std::vector<std::string>> relativeComponents(std::string_view root, std::string_view path) {
    auto named = [](std::string_view text) {
        auto parts = PrivilegedPath::components(text);
        std::erase(parts, std::string("/"));
        return parts;
    };
    auto rootParts = named(root);
    auto pathParts = named(path);
    if (rootParts.size() >= pathParts.size()) return std::nullopt;
    for (std::size_t index = 0; index < rootParts.size(); ++index) {
        if (pathParts[index] != rootParts[index]) return std::nullopt;
    }
    for (const auto& part : pathParts) {
        if (part == "." || part == "..") return std::nullopt;
    }
    return std::vector<std::string>(pathParts.begin() + static_cast<std::ptrdiff_t>(rootParts.size()),
                                    pathParts.end());
}

std::optional<Failure> removeTree(const std::string& name, int parent) { return deleteTree(name, parent, 0); }

std::optional<Failure> removeEntry(const std::string& name, int directory) {
    if (::unlinkat(directory, name.c_str(), 0) == 0) return std::nullopt;
    int error = errno;
    if (error == EPERM || error == EISDIR || error == ENOTEMPTY) return deleteTree(name, directory, error);
    if (error == ENOENT) return NotFound{};
    return Denied{error};
}

Descent::Descent(Descent&& other) noexcept
    : open_(std::move(other.open_)), below_(std::move(other.below_)), name_(std::move(other.name_)) {
    other.open_.clear();
}

Descent& Descent::operator=(Descent&& other) noexcept {
    if (this != &other) {
        for (int fd : open_) ::close(fd);
        open_ = std::move(other.open_);
        other.open_.clear();
        below_ = std::move(other.below_);
        name_ = std::move(other.name_);
    }
    return *this;
}

Descent::~Descent() {
    for (int fd : open_) ::close(fd);
}

std::expected<void, Failure> Descent::removeItem() const {
    if (auto failure = removeEntry(name_, directory())) return std::unexpected(*failure);
    return {};
}

std::expected<Descent, Failure> descend(const RemovalTarget& target, const Start& start) {
    auto below = relativeComponents(start.topOrRoot(), target.walked());
    if (!below) return std::unexpected(OutsideRoot{});
    const std::vector<std::string> folders(below->begin(), below->end() - 1);
    auto walked = walk(start, folders);
    if (!walked) return std::unexpected(walked.error());
    const std::string parent = folders.empty() ? lastName(start.topOrRoot()) : folders.back();
    Descent descent(std::move(*walked), std::move(*below));
    // The proof of sameness is made where the unlink will act, after every
    // folder on the way is held.
    struct stat now {};
    if (::fstatat(descent.directory(), descent.name().c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        !target.stillHolds(now)) {
        return std::unexpected(Replaced{parent});
    }
    if (target.protectedIdentities) {
        if (auto held = protectedOnTheWay(*target.protectedIdentities, target, descent)) return std::unexpected(*held);
    }
    return descent;
}

std::expected<void, Failure> remove(const RemovalTarget& target, const Start& start) {
    auto descent = descend(target, start);
    if (!descent) return std::unexpected(descent.error());
    return descent->removeItem();
}

std::expected<int, Failure> openDirectory(const RemovalTarget& target, const Start& start) {
    std::vector<std::string> parts;
    if (target.walked() != start.topOrRoot()) {
        auto below = relativeComponents(start.topOrRoot(), target.walked());
        if (!below) return std::unexpected(OutsideRoot{});
        parts = std::move(*below);
    }
    auto walked = walk(start, parts);
    if (!walked) return std::unexpected(walked.error());
    int fd = walked->back();
    walked->pop_back();
    for (int other : *walked) ::close(other);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !target.stillHolds(now)) {
        ::close(fd);
        return std::unexpected(Replaced{parts.empty() ? lastName(target.walked()) : parts.back()});
    }
    return fd;
}

}  // namespace vantry::SafeRemoval
