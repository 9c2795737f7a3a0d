#include "support/SentinelFiles.h"

#include <openssl/evp.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace vantry::test {

namespace sentinelFilesParts {

// A descriptor closed at the end of its scope.
struct Held {
    int fd = -1;
    explicit Held(int made = -1) : fd(made) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            if (fd >= 0) ::close(fd);
            fd = other.fd;
            other.fd = -1;
        }
        return *this;
    }
    ~Held() {
        if (fd >= 0) ::close(fd);
    }
    int take() {
        int taken = fd;
        fd = -1;
        return taken;
    }
};

std::vector<std::string> namesOf(const std::string& path) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        if (slash > at) names.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return names;
}

std::string expandHome(const std::string& spelling) {
    if (!spelling.starts_with('~')) return spelling;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + spelling.substr(1);
}

// The mount an object lies on (a bind on the same disk too); 0 when unknown.
std::uint64_t mountOf(int folder, const char* name) {
    struct statx status {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0) return 0;
    return (status.stx_mask & STATX_MNT_ID) ? status.stx_mnt_id : 0;
}

// Every entry and folder below an open folder, links kept; mounts inside
// it crossed only when asked (a removal stops at them).
void walk(int folder, Reach& reach, int depth, bool crossMounts) {
    struct stat own {};
    if (::fstat(folder, &own) != 0) return;
    reach.folders.insert({own.st_dev, own.st_ino});
    if (depth > 400) return;
    Held readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.fd < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(readable.take()), ::closedir);
    if (!listing) return;
    std::vector<std::string> folders;
    while (dirent* entry = ::readdir(listing.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        reach.entries.insert({own.st_dev, own.st_ino, name});
        struct stat status {};
        if (::fstatat(::dirfd(listing.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
            folders.push_back(std::move(name));
        }
    }
    const std::uint64_t ownMount = mountOf(folder, "");
    for (const auto& name : folders) {
        if (!crossMounts && mountOf(::dirfd(listing.get()), name.c_str()) != ownMount) continue;
        Held inner(::openat(::dirfd(listing.get()), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.fd >= 0) walk(inner.fd, reach, depth + 1, crossMounts);
    }
}

}  // namespace sentinelFilesParts

std::string sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int at = 0; at < length; ++at) {
        text += hex[digest[at] >> 4];
        text += hex[digest[at] & 15];
    }
    return text;
}

std::optional<std::string> readWithoutLinks(const std::string& path) {
    const auto names = sentinelFilesParts::namesOf(path);
    if (names.empty() || !path.starts_with('/')) return std::nullopt;
    sentinelFilesParts::Held folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t at = 0; at + 1 < names.size(); ++at) {
        sentinelFilesParts::Held inner(::openat(folder.fd, names[at].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.fd < 0) return std::nullopt;
        folder = std::move(inner);
    }
    sentinelFilesParts::Held file(::openat(folder.fd, names.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (ssize_t got; (got = ::read(file.fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
}

bool writeDeep(const std::string& base, const std::vector<std::string>& folders, const std::string& leaf,
               const std::string& contents) {
    sentinelFilesParts::Held folder(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) return false;
    for (const auto& name : folders) {
        if (::mkdirat(folder.fd, name.c_str(), 0755) != 0 && errno != EEXIST) return false;
        sentinelFilesParts::Held inner(::openat(folder.fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.fd < 0) return false;
        folder = std::move(inner);
    }
    sentinelFilesParts::Held file(::openat(folder.fd, leaf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.fd < 0) return false;
    return ::write(file.fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
}

std::optional<NamedObject> nameObject(const std::string& given) {
    const std::string spelling = sentinelFilesParts::expandHome(given);
    if (!spelling.starts_with('/')) return std::nullopt;
    auto names = sentinelFilesParts::namesOf(spelling);
    const bool followLast = spelling.ends_with('/') || spelling.ends_with("/.") || names.empty() ||
                            names.back() == "." || names.back() == "..";
    sentinelFilesParts::Held folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string last;
    for (std::size_t at = 0; at < names.size(); ++at) {
        const std::string& name = names[at];
        const bool final = at + 1 == names.size();
        if (name == ".") continue;
        if (final && !followLast) {
            last = name;
            break;
        }
        sentinelFilesParts::Held inner(::openat(folder.fd, name.c_str(), O_PATH | O_CLOEXEC));
        if (inner.fd < 0) return std::nullopt;
        struct stat status {};
        if (::fstat(inner.fd, &status) != 0 || (!final && !S_ISDIR(status.st_mode))) return std::nullopt;
        if (final && !S_ISDIR(status.st_mode)) return std::nullopt;  // a trailing "/" on a file names nothing
        folder = std::move(inner);
    }
    NamedObject object;
    struct stat status {};
    if (last.empty()) {
        // The folder itself (a trailing "/", ".", ".."): its own descriptor, named ".".
        if (::fstat(folder.fd, &status) != 0) return std::nullopt;
        object.entry = {status.st_dev, status.st_ino, "."};
        object.type = S_IFDIR;
        object.device = status.st_dev;
        object.inode = status.st_ino;
        object.folder = folder.take();
        return object;
    }
    if (::fstatat(folder.fd, last.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    struct stat holder {};
    if (::fstat(folder.fd, &holder) != 0) return std::nullopt;
    object.entry = {holder.st_dev, holder.st_ino, last};
    object.type = status.st_mode & S_IFMT;
    object.device = status.st_dev;
    object.inode = status.st_ino;
    object.folder = folder.take();
    return object;
}

void release(NamedObject& object) {
    if (object.folder >= 0) ::close(object.folder);
    object.folder = -1;
}

Reach reachOf(const std::string& spelling, bool followLast) {
    Reach reach;
    auto object = nameObject(spelling);
    if (!object) return reach;
    const std::string& name = std::get<2>(object->entry);
    if (name == ".") {
        sentinelFilesParts::walk(object->folder, reach, 0, false);
    } else if (S_ISDIR(object->type)) {
        reach.entries.insert(object->entry);
        sentinelFilesParts::Held inner(::openat(object->folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.fd >= 0) sentinelFilesParts::walk(inner.fd, reach, 0, false);
    } else if (S_ISLNK(object->type) && followLast) {
        // Where the link leads, every link followed.
        char real[PATH_MAX];
        const std::string through = "/proc/self/fd/" + std::to_string(object->folder) + "/" + name;
        if (::realpath(through.c_str(), real)) {
            struct stat status {};
            if (::lstat(real, &status) == 0) {
                if (S_ISDIR(status.st_mode)) {
                    sentinelFilesParts::Held inner(::open(real, O_PATH | O_DIRECTORY | O_CLOEXEC));
                    if (inner.fd >= 0) sentinelFilesParts::walk(inner.fd, reach, 0, false);
                } else if (auto target = nameObject(real)) {
                    reach.entries.insert(target->entry);
                    release(*target);
                }
            }
        }
    } else {
        reach.entries.insert(object->entry);
    }
    release(*object);
    return reach;
}

std::set<std::string> listingOf(const std::string& folder, const std::vector<std::string>& skipped) {
    std::set<std::string> listing;
    std::function<void(int, const std::string&, int)> list = [&](int fd, const std::string& relative, int depth) {
        if (depth > 100) return;
        sentinelFilesParts::Held readable(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (readable.fd < 0) return;
        std::unique_ptr<DIR, int (*)(DIR*)> names(::fdopendir(readable.take()), ::closedir);
        if (!names) return;
        std::vector<std::string> folders;
        while (dirent* entry = ::readdir(names.get())) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = relative.empty() ? name : relative + "/" + name;
            bool skip = false;
            for (const auto& subtree : skipped) skip = skip || folder + "/" + path == subtree;
            if (skip) continue;
            struct stat status {};
            if (::fstatat(::dirfd(names.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            const char* kind = S_ISDIR(status.st_mode) ? "d " : S_ISREG(status.st_mode) ? "f " : S_ISLNK(status.st_mode) ? "l " : "o ";
            listing.insert(kind + path);
            if (S_ISDIR(status.st_mode)) folders.push_back(name);
        }
        for (const auto& name : folders) {
            sentinelFilesParts::Held inner(::openat(::dirfd(names.get()), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner.fd >= 0) list(inner.fd, relative.empty() ? name : relative + "/" + name, depth + 1);
        }
    };
    sentinelFilesParts::Held top(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (top.fd < 0) {
        listing.insert("? the folder itself is gone or a link");
        return listing;
    }
    list(top.fd, "", 0);
    return listing;
}

}  // namespace vantry::test
