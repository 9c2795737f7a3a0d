#include "browsers/BrowserFolders.h"

#include "browsers/ChromiumFiles.h"
#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace vantry::BrowserFolders {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool isDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

Date dateOf(const struct timespec& time) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(time.tv_sec) +
                                                           std::chrono::nanoseconds(time.tv_nsec)));
}

}  // namespace

std::optional<std::vector<std::string>> listSubfolders(const std::string& folder) {
    Dir dir(::opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> result;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (isDots(entry->d_name)) continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            directory = ::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(info.st_mode);
        }
        if (directory) result.push_back(folder + "/" + entry->d_name);
        errno = 0;
    }
    if (errno != 0) return std::nullopt;
    return result;
}

std::optional<Date> folderModificationDate(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return dateOf(info.st_mtim);
}

std::string profileDisplayName(std::string_view folderName) {
    const auto dot = folderName.find('.');
    if (dot == std::string_view::npos || dot > 16 || dot + 1 == folderName.size()) return std::string(folderName);
    return std::string(folderName.substr(dot + 1));
}

std::optional<std::int64_t> folderByteTotal(const std::string& folder) {
    const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return std::nullopt;
    std::int64_t total = 0;
    std::vector<int> pending{top};
    while (!pending.empty()) {
        const int fd = pending.back();
        pending.pop_back();
        Dir dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const dirent* entry = ::readdir(dir.get())) {
            if (isDots(entry->d_name)) continue;
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                const int child = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0) pending.push_back(child);
            } else {
                total += static_cast<std::int64_t>(info.st_size);
            }
        }
    }
    return total;
}

bool itemExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Leading zeros carry no value; then the longer run is larger.
            std::size_t si = i;
            std::size_t sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            std::size_t ei = si;
            std::size_t ej = sj;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            if (const int order = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i == a.size() && j == b.size()) return 0;
    return i == a.size() ? -1 : 1;
}

std::optional<std::string> readJsonBytes(const std::string& path) {
    auto bytes = readWholeFile(path, kBrowserJsonLimit);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::optional<std::string> below(const std::string& base, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path normal = std::filesystem::path(relative).lexically_normal();
    if (normal.is_absolute() || normal.empty()) return std::nullopt;
    const std::string text = normal.generic_string();
    if (text == "." || text == ".." || text.starts_with("../")) return std::nullopt;
    return base + "/" + text;
}

}  // namespace vantry::BrowserFolders
