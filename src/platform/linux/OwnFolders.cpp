/*
 * Settles where the program keeps its data, settings and scratch files, from the XDG variables or
 * the home. The three xdg functions only build a path; the application, preferences and scratch
 * folders also go through makeFolders. The variables are read afresh on each call.
 */
#include "platform/OwnFolders.h"

#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vantry {

namespace {

std::string xdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        std::string folder = value;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    return homeFolder() + fallbackUnderHome;
}

std::string ensured(std::string folder) {
    makeFolders(folder);
    return folder;
}

}  // namespace

std::string xdgDataHome() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }
std::string xdgConfigHome() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string xdgCacheHome() { return xdgFolder("XDG_CACHE_HOME", "/.cache"); }

std::string applicationSupportFolder() { return ensured(xdgDataHome() + "/Vantry"); }
std::string preferencesFolder() { return ensured(xdgConfigHome() + "/vantry"); }

namespace {

// A folder of this user's own that no one else can enter (tightened when it is looser).
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link at this path is refused even when it leads to a
    // folder of this user.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    // A mode of 0755 leaves 055 under the mask, so chmod narrows it to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::optional<std::string> privateScratchFolder() {
    std::string parent;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        parent = runtime;
    } else {
        parent = xdgCacheHome();
    }
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const std::string folder = parent + "/Vantry";
    if (!makeFolders(folder) || !isPrivateFolder(folder)) return std::nullopt;
    return folder;
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 skips the leading slash: "/a/b" makes "/a", then "/a/b" once
        // find returns npos.
        position = path.find('/', position + 1);
        partial = path.substr(0, position);
        if (partial.empty()) continue;
        // EEXIST also covers a plain file, which is why the stat below has the last word.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vantry
