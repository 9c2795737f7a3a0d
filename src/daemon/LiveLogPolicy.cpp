#include "daemon/LiveLogPolicy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vantry::daemon {

namespace {

// The logs services write under these names, relative to /var/log.
constexpr std::array<std::string_view, 12> kLiveLogs{
    "auth.log", "syslog",  "kern.log", "dpkg.log", "apt/history.log", "apt/term.log",
    "messages", "daemon.log", "user.log", "debug", "alternatives.log", "Xorg.0.log"};

constexpr std::array<std::string_view, 9> kCompressedEndings{".gz", ".xz", ".bz2", ".zst", ".lz4",
                                                             ".Z",  ".zip", ".old", ".lzma"};

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

using Identity = std::pair<dev_t, ino_t>;

struct Walk {
    std::chrono::system_clock::time_point newest{};
    std::set<Identity> files;
    bool unreadable = false;
};

std::chrono::system_clock::time_point modified(const struct stat& info) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                 std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

// The newest modification in the item and below it, and every file in it,
// on its own file system, links not followed.
void walk(int parent, const char* name, dev_t device, Walk& into, int depth) {
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        into.unreadable = true;
        return;
    }
    into.newest = std::max(into.newest, modified(info));
    if (S_ISREG(info.st_mode)) into.files.insert({info.st_dev, info.st_ino});
    if (!S_ISDIR(info.st_mode) || info.st_dev != device) return;
    if (depth > 64) {
        into.unreadable = true;
        return;
    }
    int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        into.unreadable = true;
        return;
    }
    DIR* stream = ::fdopendir(folder);
    if (!stream) {
        ::close(folder);
        into.unreadable = true;
        return;
    }
    while (dirent* entry = ::readdir(stream)) {
        std::string_view child = entry->d_name;
        if (child == "." || child == "..") continue;
        walk(::dirfd(stream), entry->d_name, device, into, depth + 1);
    }
    ::closedir(stream);
}

// Whether any process holds one of the files open for writing (its
// descriptors in /proc, their flags in fdinfo).
bool openForWriting(const std::set<Identity>& files) {
    if (files.empty()) return false;
    struct Closer {
        void operator()(DIR* stream) const { ::closedir(stream); }
    };
    std::unique_ptr<DIR, Closer> processes(::opendir("/proc"));
    if (!processes) return true;  // cannot tell: kept
    while (dirent* process = ::readdir(processes.get())) {
        if (!allDigits(process->d_name)) continue;
        const std::string base = std::string("/proc/") + process->d_name;
        std::unique_ptr<DIR, Closer> descriptors(::opendir((base + "/fd").c_str()));
        if (!descriptors) continue;
        while (dirent* descriptor = ::readdir(descriptors.get())) {
            if (!allDigits(descriptor->d_name)) continue;
            struct stat info {};
            if (::fstatat(::dirfd(descriptors.get()), descriptor->d_name, &info, 0) != 0) continue;
            if (!files.contains({info.st_dev, info.st_ino})) continue;
            int fdinfo = ::open((base + "/fdinfo/" + descriptor->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fdinfo < 0) return true;
            char text[512];
            ssize_t got = ::read(fdinfo, text, sizeof text - 1);
            ::close(fdinfo);
            if (got <= 0) return true;
            text[got] = '\0';
            const char* flags = std::strstr(text, "flags:");
            if (!flags) return true;
            const long mode = std::strtol(flags + 6, nullptr, 8);
            if ((mode & O_ACCMODE) != O_RDONLY) return true;
        }
    }
    return false;
}

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The current file of a rotated family: "name.1", "name.1.gz" or
// "name-<date>" stands beside it.
bool hasRotatedSiblings(const std::string& onDisk) {
    const std::string name = lastComponent(onDisk);
    const std::string folderPath = onDisk.substr(0, onDisk.size() - name.size());
    struct Closer {
        void operator()(DIR* stream) const { ::closedir(stream); }
    };
    std::unique_ptr<DIR, Closer> folder(::opendir(folderPath.empty() ? "." : folderPath.c_str()));
    if (!folder) return false;
    while (dirent* entry = ::readdir(folder.get())) {
        std::string_view sibling = entry->d_name;
        if (sibling.size() <= name.size() + 1 || !sibling.starts_with(name)) continue;
        const char separator = sibling[name.size()];
        if ((separator == '.' || separator == '-') && isRotatedLogName(sibling)) return true;
    }
    return false;
}

// A named live log is the item, or lies inside it.
bool holdsNamedLiveLog(const std::string& systemPath) {
    constexpr std::string_view kLogs = "/var/log/";
    if (!systemPath.starts_with(kLogs)) return false;
    const std::string_view relative = std::string_view(systemPath).substr(kLogs.size());
    return std::any_of(kLiveLogs.begin(), kLiveLogs.end(), [&](std::string_view live) {
        return live == relative || (live.starts_with(relative) && live.size() > relative.size() &&
                                    live[relative.size()] == '/');
    });
}

}  // namespace

bool isRotatedLogName(std::string_view name) {
    for (auto ending : kCompressedEndings) {
        if (name.size() > ending.size() && name.ends_with(ending)) return true;
    }
    // "x.3"
    if (auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0 && allDigits(name.substr(dot + 1))) {
        return true;
    }
    // "x-20240101"
    if (auto dash = name.rfind('-'); dash != std::string_view::npos && dash > 0) {
        auto date = name.substr(dash + 1);
        if (date.size() == 8 && allDigits(date)) return true;
    }
    return false;
}

std::optional<KeptLog> whyLogIsKept(const std::string& systemPath, const std::string& onDisk,
                                    std::chrono::system_clock::time_point now) {
    struct stat top {};
    if (::lstat(onDisk.c_str(), &top) != 0) return KeptLog::beingWritten;
    Walk found;
    walk(AT_FDCWD, onDisk.c_str(), top.st_dev, found, 0);
    if (found.unreadable) return KeptLog::beingWritten;
    if (openForWriting(found.files)) return KeptLog::beingWritten;
    if (now - found.newest < kFreshLogAge) return KeptLog::writtenToday;
    const std::string name = lastComponent(systemPath);
    if (isRotatedLogName(name)) return std::nullopt;
    if (holdsNamedLiveLog(systemPath) || hasRotatedSiblings(onDisk)) return KeptLog::currentLog;
    if (now - found.newest < kStaleLogAge) return KeptLog::currentLog;
    return std::nullopt;
}

std::string_view describe(KeptLog kept) {
    switch (kept) {
        case KeptLog::beingWritten: return "a log being written";
        case KeptLog::writtenToday: return "a log written in the last day";
        case KeptLog::currentLog: return "a log a service writes, not rotated";
    }
    return "a log kept";
}

}  // namespace vantry::daemon
