#include "platform/AtomicFile.h"

#include "platform/QuietFile.h"

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace vantry {

namespace {

std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// The paths whose leftovers this process has removed already: once a path
// is enough, since its own writes clean up after themselves. Never freed:
// writers may run while statics go, and a forked child starts a set of its
// own (the parent's lock may be held by a thread the child does not have).
struct SweptPaths {
    std::mutex mutex;
    std::set<std::string> paths;
};
std::atomic<SweptPaths*> sweptPaths = new SweptPaths();

// When this process started: every temporary file it writes is younger.
// Taken before main runs, and again in a forked child, which is a process of
// its own whose parent may have been killed mid-write. The margin covers
// file systems whose file times are stamped to the second, where no lock
// tells a live writer's file from a dead one's.
std::atomic<std::int64_t> processStarted = [] {
    ::pthread_atfork(nullptr, nullptr, [] {
        processStarted = nowNanoseconds();
        sweptPaths = new SweptPaths();
    });
    return nowNanoseconds();
}();
constexpr auto kStaleMargin = std::chrono::seconds(1);

constexpr std::string_view kTemporarySuffix = "XXXXXX";

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." + name + "." + six characters of mkstemp's alphabet.
bool isTemporaryNameOf(std::string_view candidate, std::string_view name) {
    const std::size_t length = 1 + name.size() + 1 + kTemporarySuffix.size();
    if (candidate.size() != length || candidate[0] != '.') return false;
    if (candidate.substr(1, name.size()) != name || candidate[1 + name.size()] != '.') return false;
    for (char c : candidate.substr(length - kTemporarySuffix.size())) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Whether a live writer holds its lock on the temporary file; nothing when
// the file system keeps no such locks.
std::optional<bool> heldByAWriter(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock asked {};
    asked.l_type = F_RDLCK;
    asked.l_whence = SEEK_SET;
    const bool answered = ::fcntl(fd, F_OFD_GETLK, &asked) == 0;
    ::close(fd);
    if (!answered) return std::nullopt;
    return asked.l_type != F_UNLCK;
}

class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vantry.file"; }
    std::string message(int value) const override { return std::string(userMessage(static_cast<FileError>(value))); }
};

}  // namespace

std::string_view userMessage(FileError error) {
    switch (error) {
        case FileError::notRegularFile: return "It is not a regular file.";
        case FileError::tooLarge: return "The file is larger than expected.";
        case FileError::keptOff: return "The file is left untouched for the rest of this run.";
    }
    return "The file could not be used.";
}

const std::error_category& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), fileErrorCategory()}; }

std::expected<void, std::error_code> writeFileAtomically(const std::string& path,
                                                          std::string_view contents,
                                                          unsigned mode) {
    // Every writer, whether or not it loads through a store, removes what a
    // killed write of an earlier run left for this path before it adds its own.
    removeStaleTemporaryFilesOnce(path);
    std::string folder = folderOf(path);
    std::string pattern = folder + "/." + nameOf(path) + "." + std::string(kTemporarySuffix);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');

    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(lastError());
    std::string temporary(buffer.data());
    // Held until the file has its name: a sweep leaves a locked file alone,
    // and the lock goes with a writer that is killed.
    struct flock writing {};
    writing.l_type = F_WRLCK;
    writing.l_whence = SEEK_SET;
    static_cast<void>(::fcntl(fd, F_OFD_SETLK, &writing));

    auto fail = [&](std::error_code error) -> std::expected<void, std::error_code> {
        ::close(fd);
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    };

    if (::fchmod(fd, mode) != 0) return fail(lastError());
    if (!writeAll(fd, contents)) return fail(lastError());
    if (::fsync(fd) != 0) return fail(lastError());
    // Renamed while still open, so the file is never unlocked under its
    // temporary name.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(lastError());
    if (::close(fd) != 0) return std::unexpected(lastError());
    // Make the rename itself durable.
    if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::expected<std::string, std::error_code> readWholeFile(const std::string& path, std::size_t maxBytes) {
    QuietFile file(path);
    if (!file.isOpen()) return std::unexpected(std::error_code(file.error(), std::generic_category()));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) return std::unexpected(lastError());
    if (!S_ISREG(info.st_mode)) return std::unexpected(make_error_code(FileError::notRegularFile));
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return std::unexpected(make_error_code(FileError::tooLarge));
    }

    std::string contents;
    if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    while (true) {
        ssize_t count = ::read(file.fd(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(lastError());
        }
        if (count == 0) break;
        if (static_cast<std::size_t>(count) > maxBytes - contents.size()) {
            return std::unexpected(make_error_code(FileError::tooLarge));
        }
        contents.append(chunk, static_cast<std::size_t>(count));
    }
    return contents;
}

std::size_t removeStaleTemporaryFiles(const std::string& path) {
    const std::string name = nameOf(path);
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return 0;
    }
    const auto started = std::chrono::nanoseconds(processStarted.load());
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryNameOf(entry->d_name, name)) continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        const auto changed = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        if (changed >= started) continue;  // a writer of this run, or of another live process
        if (const auto held = heldByAWriter(folder, entry->d_name)) {
            if (*held) continue;
        } else if (changed >= started - kStaleMargin) {
            continue;  // no lock to ask: only the file's time tells
        }
        stale.emplace_back(entry->d_name);
    }
    std::size_t removed = 0;
    for (const auto& entry : stale) {
        if (::unlinkat(folder, entry.c_str(), 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

std::size_t removeStaleTemporaryFilesOnce(const std::string& path) {
    {
        auto& swept = *sweptPaths.load();
        std::lock_guard lock(swept.mutex);
        if (!swept.paths.insert(path).second) return 0;
    }
    return removeStaleTemporaryFiles(path);
}

}  // namespace vantry
