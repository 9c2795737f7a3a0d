#include "platform/WorkTrees.h"

#include <fts.h>
#include <sys/stat.h>

#include <string_view>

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
    std::string copy = folder;
    char* roots[] = {copy.data(), nullptr};
    // No stat of each entry: the names decide, and the kernel's entry types
    // say which to descend into. Only a folder holding an entry named HEAD
    // is asked whether it is a bare repository.
    FTS* walk = ::fts_open(roots, FTS_PHYSICAL | FTS_COMFOLLOW | FTS_NOCHDIR | FTS_NOSTAT, nullptr);
    if (!walk) return false;
    bool found = false;
    while (FTSENT* entry = ::fts_read(walk)) {
        if (entry->fts_level > 0) {
            const std::string_view name(entry->fts_name, entry->fts_namelen);
            if (isWorkTreeMarker(name)) {
                found = true;
                break;
            }
            if (name == "HEAD" && entry->fts_info != FTS_D && entry->fts_info != FTS_DP) {
                const std::string_view path(entry->fts_path, entry->fts_pathlen);
                if (isBareRepository(std::string(path.substr(0, path.size() - name.size() - 1)))) {
                    found = true;
                    break;
                }
            }
        }
        if (entry->fts_info == FTS_D && depth && entry->fts_level >= *depth + 1) {
            ::fts_set(walk, entry, FTS_SKIP);
        }
    }
    ::fts_close(walk);
    return found;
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
