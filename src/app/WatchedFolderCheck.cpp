#include "app/WatchedFolderCheck.h"

#include "platform/SystemRoot.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace vantry {

namespace {

// The path with every link and "." or ".." resolved; nothing when it does
// not lead to something that exists.
std::optional<std::string> resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

bool canList(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return false;
    ::closedir(directory);
    return true;
}

}  // namespace

std::string userMessage(WatchedFolderError error) {
    switch (error) {
        case WatchedFolderError::notLocal: return "Only folders on this computer can be watched.";
        case WatchedFolderError::missing: return "That folder isn't there any more.";
        case WatchedFolderError::notAFolder: return "Only folders can be watched, not single files.";
        case WatchedFolderError::unreadable: return "Vantry can't look inside that folder.";
        case WatchedFolderError::homeFolder:
            return "Your whole home folder is too wide to watch. Pick the folder that holds your projects.";
        case WatchedFolderError::protectedPlace:
            return "That folder belongs to the system or to your own files, so Vantry won't watch it.";
    }
    return "Vantry can't watch that folder.";
}

std::expected<std::string, WatchedFolderError> checkWatchedFolder(std::string_view path, const std::string& home,
                                                                  const std::vector<std::string>& listed,
                                                                  const DeletionGuard::Lists& lists) {
    const std::string given(path);
    if (given.empty() || given.front() != '/' || given.find('\0') != std::string::npos) {
        return std::unexpected(WatchedFolderError::notLocal);
    }
    const std::optional<std::string> folder = resolved(given);
    if (!folder) return std::unexpected(WatchedFolderError::missing);
    struct stat info {};
    if (::stat(folder->c_str(), &info) != 0) return std::unexpected(WatchedFolderError::missing);
    if (!S_ISDIR(info.st_mode)) return std::unexpected(WatchedFolderError::notAFolder);
    if (*folder == "/") return std::unexpected(WatchedFolderError::protectedPlace);
    if (auto homeResolved = resolved(home); homeResolved && *homeResolved == *folder) {
        return std::unexpected(WatchedFolderError::homeFolder);
    }
    // The folder itself is the scope: only the guard's protections can refuse it.
    const DeletionGuard::Screening screening =
        DeletionGuard::screen(RemovalTarget::resolveAll({*folder}, nullptr), {*folder}, lists);
    if (!screening.refused.empty()) return std::unexpected(WatchedFolderError::protectedPlace);
    if (!canList(*folder)) return std::unexpected(WatchedFolderError::unreadable);
    for (const std::string& entry : listed) {
        if (entry == *folder) return entry;
        if (auto other = resolved(entry); other && *other == *folder) return entry;
    }
    return *folder;
}

std::expected<std::string, WatchedFolderError> checkWatchedFolder(std::string_view path,
                                                                  const std::vector<std::string>& listed) {
    return checkWatchedFolder(path, homeFolder(), listed, DeletionGuard::lists());
}

}  // namespace vantry
