#include "apps/DepartingFiles.h"

#include "platform/FreedBytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <utility>

namespace vantry {

namespace {

struct Seen {
    std::vector<std::string> paths;
    struct stat status {};
};

using Identity = std::pair<dev_t, ino_t>;

void note(std::map<Identity, Seen>& seen, const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return;
    Seen& entry = seen[{status.st_dev, status.st_ino}];
    if (entry.paths.empty()) entry.status = status;
    for (const auto& known : entry.paths) {
        if (known == path) return;
    }
    entry.paths.push_back(path);
}

std::vector<std::pair<std::vector<std::string>, std::int64_t>> countable(std::map<Identity, Seen>& seen) {
    std::vector<std::pair<std::vector<std::string>, std::int64_t>> items;
    for (auto& [identity, entry] : seen) {
        const bool folder = S_ISDIR(entry.status.st_mode);
        const auto blocks = static_cast<std::int64_t>(entry.status.st_blocks) * 512;
        // A link of this file outside the set keeps its blocks on the disk.
        if (!folder && freedByTaking(entry.paths.size(), entry.status.st_nlink, blocks) < blocks) continue;
        items.emplace_back(std::move(entry.paths), blocks);
    }
    return items;
}

bool isGone(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

DepartingFiles DepartingFiles::ofPaths(const std::vector<std::string>& paths) {
    std::map<Identity, Seen> seen;
    for (const auto& path : paths) note(seen, path);
    DepartingFiles files;
    for (auto& [itemPaths, bytes] : countable(seen)) files.items_.push_back({std::move(itemPaths), bytes});
    return files;
}

DepartingFiles DepartingFiles::ofTrees(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    std::map<Identity, Seen> seen;
    for (const auto& path : paths) {
        note(seen, path);
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(path, error))) continue;
        fs::recursive_directory_iterator walk(path, fs::directory_options::skip_permission_denied, error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) note(seen, walk->path().string());
    }
    DepartingFiles files;
    for (auto& [itemPaths, bytes] : countable(seen)) files.items_.push_back({std::move(itemPaths), bytes});
    return files;
}

std::int64_t DepartingFiles::bytesGone() const {
    std::int64_t bytes = 0;
    for (const auto& item : items_) {
        bool gone = true;
        for (const auto& path : item.paths) gone = gone && isGone(path);
        if (gone) bytes += item.bytes;
    }
    return bytes;
}

std::int64_t DepartingFiles::bytesMeasured() const {
    std::int64_t bytes = 0;
    for (const auto& item : items_) bytes += item.bytes;
    return bytes;
}

}  // namespace vantry
