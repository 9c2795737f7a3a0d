#include "platform/PathResolution.h"

#include <memory>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <deque>
#include <optional>

namespace vantry {

namespace {

constexpr int kMaximumLinks = 40;

void popComponent(std::string& path) {
    if (path.size() <= 1) {
        path = "/";
        return;
    }
    std::size_t slash = path.rfind('/');
    path.erase(slash == 0 ? 1 : slash);
}

std::string joined(const std::string& parent, std::string_view name) {
    std::string result = parent;
    if (result.empty() || result.back() != '/') result.push_back('/');
    result.append(name);
    return result;
}

std::deque<std::string> pieces(std::string_view path) {
    std::deque<std::string> result;
    std::size_t position = 0;
    while (position < path.size()) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > position) result.emplace_back(path.substr(position, slash - position));
        position = slash + 1;
    }
    return result;
}

// The target of the link at an absolute path, or nothing when it is no link
// or cannot be looked at.
std::optional<std::string> linkTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) return std::nullopt;
        return readLinkAt(AT_FDCWD, path.c_str());
    }
    if (errno != ENAMETOOLONG) return std::nullopt;
    // Spelled out in full the path is too long for one call, yet the kernel
    // reaches it through shorter links: go to its folder one name at a time.
    std::size_t slash = path.rfind('/');
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    for (const auto& component : pieces(std::string_view(path).substr(0, slash))) {
        int next = ::openat(folder, component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        if (next < 0) return std::nullopt;
        folder = next;
    }
    const std::string name = path.substr(slash + 1);
    std::optional<std::string> target;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        target = readLinkAt(folder, name.c_str());
    }
    ::close(folder);
    return target;
}

}  // namespace

std::optional<std::string> readLinkAt(int folder, const char* name) {
    std::string buffer(256, '\0');
    while (true) {
        ssize_t length = ::readlinkat(folder, name, buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        if (buffer.size() > (1u << 16)) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string_view> pathComponents(std::string_view path) {
    std::vector<std::string_view> components;
    if (!path.empty() && path.front() == '/') components.push_back(path.substr(0, 1));
    std::size_t position = 0;
    while (position < path.size()) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > position) components.push_back(path.substr(position, slash - position));
        position = slash + 1;
    }
    return components;
}

std::string resolveSymbolicLinks(std::string_view path) { return resolveSymbolicLinks(path, nullptr); }

std::string resolveSymbolicLinks(std::string_view path, std::vector<std::string>* linksCrossed) {
    if (path.empty() || path.front() != '/') return standardizePath(path);
    std::deque<std::string> pending = pieces(path);
    std::string resolved = "/";
    int linksFollowed = 0;
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            popComponent(resolved);
            continue;
        }
        std::string candidate = joined(resolved, name);
        if (linksFollowed < kMaximumLinks) {
            if (auto target = linkTarget(candidate); target && !target->empty()) {
                ++linksFollowed;
                if (linksCrossed) linksCrossed->push_back(candidate);
                auto targetPieces = pieces(*target);
                pending.insert(pending.begin(), targetPieces.begin(), targetPieces.end());
                if (target->front() == '/') resolved = "/";
                continue;
            }
        }
        resolved = std::move(candidate);
    }
    return resolved;
}

std::string resolveParentKeepingName(std::string_view path) {
    if (path.empty() || path.front() != '/') return standardizePath(path);
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    std::size_t slash = trimmed.rfind('/');
    std::string_view name = trimmed.substr(slash + 1);
    if (name.empty()) return "/";
    if (name == "." || name == "..") return resolveSymbolicLinks(trimmed);
    std::string_view parent = slash == 0 ? std::string_view("/") : trimmed.substr(0, slash);
    return joined(resolveSymbolicLinks(parent), name);
}

std::vector<std::string> listFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return names;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    return names;
}

}  // namespace vantry
