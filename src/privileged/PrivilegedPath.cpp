#include "privileged/PrivilegedPath.h"

#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace vantry::PrivilegedPath {

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> result;
    if (path.empty()) return result;
    if (path.front() == '/') result.emplace_back("/");
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) result.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (path.size() > 1 && path.back() == '/') result.emplace_back("/");
    return result;
}

std::string deletingLastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

bool isStrictlyBelow(std::string_view path, std::string_view root) {
    return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
}

bool isAtOrBelow(std::string_view path, std::string_view root) {
    return path == root || isStrictlyBelow(path, root);
}

bool isStandardForm(std::string_view path) { return isStandardAbsolutePath(path); }

std::string droppingPrivatePrefix(std::string_view path) {
    if (path.starts_with("/private/")) return std::string(path.substr(8));
    return std::string(path);
}

std::string lowercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::optional<struct stat> lstatSystemPath(std::string_view path) {
    struct stat info {};
    if (::lstat(SystemRoot::resolve(path).c_str(), &info) != 0) return std::nullopt;
    return info;
}

std::expected<std::string, int> resolveSystemPath(std::string_view path) {
    std::string resolved = SystemRoot::resolve(path);
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(resolved.c_str(), nullptr), &std::free);
    if (!real) return std::unexpected(errno);
    std::string result(real.get());
    std::string root = SystemRoot::root();
    if (root.empty()) return result;
    if (result == root) return std::string("/");
    if (result.size() > root.size() && result.starts_with(root) && result[root.size()] == '/') {
        return result.substr(root.size());
    }
    return std::unexpected(EXDEV);
}

bool isSystemLink(std::string_view prefix) {
    static constexpr std::array<std::string_view, 4> links{"/private", "/var", "/tmp", "/etc"};
    for (auto link : links) {
        if (prefix == link) return true;
    }
    return false;
}

std::expected<int, int> openWithoutFollowing(std::string_view path, int flags) {
    if (!isStandardForm(path)) return std::unexpected(EINVAL);
    std::string root = SystemRoot::root();
    int current = ::open(root.empty() ? "/" : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (current < 0) return std::unexpected(errno);
    if (path == "/") {
        if ((flags & O_DIRECTORY) == 0) {
            ::close(current);
            return std::unexpected(EISDIR);
        }
        return current;
    }
    auto names = components(path);
    std::string prefix;
    for (std::size_t index = 1; index < names.size(); ++index) {
        prefix += "/" + names[index];
        bool last = index + 1 == names.size();
        int openFlags = last ? (flags | O_NOFOLLOW | O_CLOEXEC) : (O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Only the root's own system links may be passed through at the top.
        if (!last && !(index == 1 && isSystemLink(prefix))) openFlags |= O_NOFOLLOW;
        int next = ::openat(current, names[index].c_str(), openFlags);
        int error = errno;
        ::close(current);
        if (next < 0) return std::unexpected(error);
        current = next;
    }
    return current;
}

}  // namespace vantry::PrivilegedPath
