/*
 * Opens a file for display only if it is a regular file of 1 to maxBytes bytes. The path below the
 * owner folder is walked one name at a time through folder descriptors, refusing symbolic links,
 * and the size and type are checked both before and after the open.
 */
#include "platform/DisplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace vantry {

std::optional<DisplayFile> DisplayFile::open(const std::string& owner, std::string_view relative,
                                             std::int64_t maxBytes) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view name = relative.substr(start, end - start);
        // Refused outright, since it could climb out of the owner folder; empty names and "." are
        // merely skipped, so "a//./b" walks a, then b.
        if (name == "..") return std::nullopt;
        if (!name.empty() && name != ".") names.emplace_back(name);
        start = end + 1;
    }
    if (owner.empty() || names.empty()) return std::nullopt;

    int folder = ::open(owner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    for (std::size_t index = 0; index + 1 < names.size(); ++index) {
        // Each step starts from the descriptor already held, so renaming or replacing a parent
        // meanwhile cannot redirect the walk.
        int next = ::openat(folder, names[index].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        if (next < 0) return std::nullopt;
        folder = next;
    }
    // Only a regular file is opened at all; the open (O_NOFOLLOW, O_NONBLOCK)
    // and the fstat after it catch one swapped in meanwhile.
    struct stat before {};
    if (::fstatat(folder, names.back().c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode) ||
        before.st_size < 1 || before.st_size > maxBytes) {
        ::close(folder);
        return std::nullopt;
    }
    DisplayFile opened{QuietFile(folder, names.back().c_str(), /*followLinks=*/false, /*directory=*/false), {}};
    ::close(folder);
    if (!opened.file.isOpen()) return std::nullopt;
    if (::fstat(opened.file.fd(), &opened.info) != 0 || !S_ISREG(opened.info.st_mode)) return std::nullopt;
    if (opened.info.st_size < 1 || opened.info.st_size > maxBytes) return std::nullopt;
    return opened;
}

std::optional<DisplayFile> DisplayFile::open(const std::string& path, std::int64_t maxBytes) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return std::nullopt;
    // Here the owner is everything before the last slash, and links in that part are followed;
    // only the file itself may not be one. "/a/b.png" splits into "/a" and "b.png", "/b.png" into
    // "/" and "b.png".
    return open(slash == 0 ? std::string("/") : path.substr(0, slash), std::string_view(path).substr(slash + 1),
                maxBytes);
}

}  // namespace vantry
