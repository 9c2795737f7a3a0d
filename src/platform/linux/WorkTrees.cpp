#include "platform/WorkTrees.h"

#include "platform/QuietFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

namespace {

bool isWorkTreeMarker(std::string_view name) { return name == ".git" || name == ".hg" || name == ".svn"; }

// Links followed: git reads a git folder's objects/ and refs/ through them.
bool isFolder(const std::string& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// A bare repository: HEAD (a file, or a link in old repositories) beside the
// folders objects/ and refs/, the shape git itself takes for a git folder.
bool isBareRepository(const std::string& folder) {
    struct stat facts {};
    return ::lstat((folder + "/HEAD").c_str(), &facts) == 0 && !S_ISDIR(facts.st_mode) &&
           isFolder(folder + "/objects") && isFolder(folder + "/refs");
}

}  // namespace

bool holdsWorkTree(const std::string& folder, std::optional<int> depth) {
    if (folder.empty()) return false;
    // Each folder opened without moving its access time where the user owns
    // it (a look reads use from access times) and read through fdopendir,
    // since opendir cannot ask for that. No stat of each entry: the names
    // decide, and the kernel's entry types say which to descend into. Only a
    // folder holding an entry named HEAD is asked whether it is a bare
    // repository. The folder itself may be a link; nothing below is followed.
    struct Open {
        std::unique_ptr<DIR, int (*)(DIR*)> listing;
        std::string path;
        int level = 0;
    };
    auto listed = [](QuietFile file) {
        const int fd = file.release();
        DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!listing && fd >= 0) ::close(fd);
        return std::unique_ptr<DIR, int (*)(DIR*)>(listing, ::closedir);
    };
    std::vector<Open> open;
    open.push_back({listed(QuietFile(folder, true, true)), folder, 0});
    if (!open.back().listing) return false;
    while (!open.empty()) {
        Open& current = open.back();
        const dirent* entry = ::readdir(current.listing.get());
        if (!entry) {
            open.pop_back();
            continue;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (isWorkTreeMarker(name)) return true;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat facts {};
            isDirectory = ::fstatat(::dirfd(current.listing.get()), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISDIR(facts.st_mode);
        }
        if (name == "HEAD" && !isDirectory && isBareRepository(current.path)) return true;
        if (!isDirectory || (depth && current.level + 1 > *depth)) continue;
        auto below = listed(QuietFile(::dirfd(current.listing.get()), entry->d_name, false, true));
        if (!below) continue;
        std::string path = current.path + "/" + std::string(name);
        const int level = current.level + 1;
        open.push_back({std::move(below), std::move(path), level});
    }
    return false;
}

bool liesInWorkTree(const std::string& path, const std::string& top) {
    if (top.empty() || path.size() <= top.size() || !path.starts_with(top)) return false;
    if (top != "/" && path[top.size()] != '/') return false;
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > top.size(); slash = path.rfind('/', slash - 1)) {
        const std::string folder = path.substr(0, slash);
        for (const char* marker : {"/.git", "/.hg", "/.svn"}) {
            struct stat facts {};
            if (::lstat((folder + marker).c_str(), &facts) == 0) return true;
        }
        if (isBareRepository(folder)) return true;
    }
    return false;
}

}  // namespace vantry
