#include "privileged/SafeRemoval.h"

#include "platform/SystemRoot.h"
#include "privileged/PrivilegedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vantry::SafeRemoval {

namespace {

// Which file system a descriptor lies on: the device and, where the kernel
// tells it, the mount (a bind mount of the same device is still a boundary).
struct Placement {
    dev_t device = 0;
    std::optional<std::uint64_t> mount;
    bool sameAs(const Placement& other) const {
        if (device != other.device) return false;
        return !mount || !other.mount || *mount == *other.mount;
    }
};

std::optional<Placement> placementOf(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) == 0) {
        Placement placement;
        placement.device = makedev(info.stx_dev_major, info.stx_dev_minor);
        if (info.stx_mask & STATX_MNT_ID) placement.mount = info.stx_mnt_id;
        return placement;
    }
    struct stat plain {};
    if (::fstat(fd, &plain) != 0) return std::nullopt;
    return Placement{plain.st_dev, std::nullopt};
}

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
        return std::unexpected(Denied{error});
    }
    auto parentPlace = placementOf(parent);
    auto childPlace = placementOf(fd);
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

void remember(Level& level, std::optional<Failure> failure) {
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

}  // namespace

std::string describe(const Failure& failure) {
    if (std::holds_alternative<EscapedRoot>(failure)) return "escapedRoot";
    if (const auto* denied = std::get_if<Denied>(&failure)) return "denied(" + std::to_string(denied->error) + ")";
    if (std::holds_alternative<OutsideRoot>(failure)) return "outsideRoot";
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

std::expected<int, Failure> openParentBelow(int root, const std::vector<std::string>& components) {
    if (components.empty()) return std::unexpected(OutsideRoot{});
    int current = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    if (current < 0) return std::unexpected(Denied{errno});
    for (std::size_t index = 0; index + 1 < components.size(); ++index) {
        const auto& name = components[index];
        int next = ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int error = errno;
        ::close(current);
        if (next < 0) {
            if (error == ELOOP || error == ENOTDIR) return std::unexpected(EscapedRoot{name});
            if (error == ENOENT) return std::unexpected(NotFound{});
            return std::unexpected(Denied{error});
        }
        current = next;
    }
    return current;
}

std::expected<void, Failure> removeBelow(int root, const std::vector<std::string>& components) {
    auto parent = openParentBelow(root, components);
    if (!parent) return std::unexpected(parent.error());
    auto failure = removeEntry(components.back(), *parent);
    ::close(*parent);
    if (failure) return std::unexpected(*failure);
    return {};
}

std::expected<void, Failure> remove(std::string_view path, std::string_view root) {
    auto parts = relativeComponents(root, path);
    if (!parts) return std::unexpected(OutsideRoot{});
    int opened = ::open(SystemRoot::resolve(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return std::unexpected(Denied{errno});
    auto result = removeBelow(opened, *parts);
    ::close(opened);
    return result;
}

}  // namespace vantry::SafeRemoval
