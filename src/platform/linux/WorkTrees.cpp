#include "platform/WorkTrees.h"

#include <fts.h>
#include <sys/stat.h>

#include <string_view>

namespace vantry {

namespace {

bool isWorkTreeMarker(std::string_view name) { return name == ".git" || name == ".hg" || name == ".svn"; }

}  // namespace

bool holdsWorkTree(const std::string& folder, std::optional<int> depth) {
    if (folder.empty()) return false;
    std::string copy = folder;
    char* roots[] = {copy.data(), nullptr};
    // No stat of each entry: the names decide, and the kernel's entry types
    // say which to descend into.
    FTS* walk = ::fts_open(roots, FTS_PHYSICAL | FTS_COMFOLLOW | FTS_NOCHDIR | FTS_NOSTAT, nullptr);
    if (!walk) return false;
    bool found = false;
    while (FTSENT* entry = ::fts_read(walk)) {
        if (entry->fts_level > 0 && isWorkTreeMarker(std::string_view(entry->fts_name, entry->fts_namelen))) {
            found = true;
            break;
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
    }
    return false;
}

}  // namespace vantry
