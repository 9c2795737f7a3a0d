/*
 * Reads what a process has open or mapped, and its control group, from the text files and links of
 * a proc tree. The root is a parameter, so the same code serves a tree other than /proc. Failures
 * yield an empty or false result instead of an error, since a process may end between two reads.
 */
#include "platform/linux/ProcessReads.h"

#include "platform/linux/ProcFiles.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry::procfiles {

// "0::<path>" is the unified hierarchy; without it the last line's path.
std::string unifiedControlGroup(std::string_view text) {
    std::string_view found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // For "4:memory:/a" this finds the colon before "/a", and later colons stay part of the
        // path. On a line with no colon the inner find gives npos, npos + 1 wraps to 0, and the
        // outer search fails as well, so the line is skipped.
        auto second = line.find(':', line.find(':') + 1);
        if (second == std::string_view::npos) continue;
        found = line.substr(second + 1);
        if (line.starts_with("0::")) break;
    }
    return std::string(found);
}

void forEachOpenDescriptor(const std::string& root, pid_t pid, const std::function<bool(const OpenDescriptor&)>& visit) {
    if (pid < 1) return;
    std::string folder = root + "/" + std::to_string(pid) + "/fd";
    Fd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return;
    // fdopendir takes over the descriptor it is given and closedir closes it. The duplicate is
    // spent on the listing, while folderFd stays open for the link reads below.
    DIR* listing = ::fdopendir(::dup(folderFd.get()));
    if (!listing) return;
    std::vector<int> fds;
    while (dirent* entry = ::readdir(listing)) {
        if (isDecimal(entry->d_name)) fds.push_back(static_cast<int>(std::strtol(entry->d_name, nullptr, 10)));
    }
    ::closedir(listing);
    // Visits run in ascending descriptor number, whatever order the directory gave, and only after
    // the listing is closed.
    std::sort(fds.begin(), fds.end());
    for (int fd : fds) {
        OpenDescriptor descriptor{fd, readLinkAt(folderFd.get(), std::to_string(fd).c_str())};
        // An entry with an empty link target is passed over and the walk goes on; a visitor that
        // returns false ends it.
        if (descriptor.path.empty()) continue;
        if (!visit(descriptor)) return;
    }
}

std::optional<int> descriptorFlags(const std::string& root, pid_t pid, int fd) {
    std::string text;
    std::string path = root + "/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd);
    if (!readSmall(AT_FDCWD, path.c_str(), text)) return std::nullopt;
    auto at = text.find("flags:");
    if (at == std::string::npos) return std::nullopt;
    std::string_view rest = afterKey(std::string_view(text).substr(at), "flags:");
    // Octal, as the kernel writes open flags.
    const auto flags = leadingWholeNumber<int>(rest, 8);
    // Read in base 8, "0100002" is 32770; as decimal it would set quite different bits.
    if (!flags) return std::nullopt;
    return flags->value;
}

bool descriptorIsRegularFile(const std::string& root, pid_t pid, int fd) {
    std::string path = root + "/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    struct stat info {};
    // stat follows the link, so the answer concerns the file the descriptor is open on; lstat
    // would see just the link.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// maxRegions limits the lines examined, not the paths returned: with a limit of 2 and two
// anonymous regions first, the result is empty. A file mapped in several regions appears once for
// each.
std::vector<std::string> readMappedPaths(const std::string& root, pid_t pid, std::size_t maxRegions) {
    std::vector<std::string> paths;
    if (pid < 1) return paths;
    std::string text;
    std::string file = root + "/" + std::to_string(pid) + "/maps";
    if (!readSmall(AT_FDCWD, file.c_str(), text, 256u << 20)) return paths;
    std::size_t position = 0;
    std::size_t regions = 0;
    while (position < text.size() && regions < maxRegions) {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + position, end - position);
        position = end + 1;
        ++regions;
        // address perms offset dev inode [path]
        std::size_t cursor = 0;
        // Five hops pass address, perms, offset, dev and inode, leaving the cursor on the path,
        // whose own spaces survive because the rest of the line is taken whole. An anonymous
        // region has no sixth field and ends at npos.
        for (int field = 0; field < 5 && cursor != std::string_view::npos; ++field) {
            cursor = line.find(' ', cursor);
            if (cursor != std::string_view::npos) cursor = line.find_first_not_of(' ', cursor);
        }
        if (cursor == std::string_view::npos) continue;
        std::string_view path = line.substr(cursor);
        // Drops names such as [heap] and [stack], which are not files.
        if (!path.starts_with('/')) continue;
        if (path.ends_with(kDeletedSuffix)) path.remove_suffix(kDeletedSuffix.size());
        paths.emplace_back(path);
    }
    return paths;
}

}  // namespace vantry::procfiles
