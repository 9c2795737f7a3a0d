#pragma once

// The small readers of /proc files the process table's sources share.

#include "base/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry::procfiles {

constexpr std::string_view kDeletedSuffix = " (deleted)";

// PF_KTHREAD in the stat flags (field 9).
constexpr std::uint32_t kKernelThreadFlag = 0x00200000;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads a small /proc file relative to a folder descriptor into `out`
// (replaced). Returns false when it cannot be opened or read.
inline bool readSmall(int dirFd, const char* relative, std::string& out, std::size_t limit = 1 << 16) {
    Fd fd(::openat(dirFd, relative, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    out.clear();
    char chunk[4096];
    while (out.size() < limit) {
        ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) break;
        out.append(chunk, static_cast<std::size_t>(count));
    }
    return true;
}

// Reads a whole file into buffer[offset, ...), at most `limit` bytes,
// doubling the buffer when it fills; the old storage is wiped before it is
// let go, since it may hold another process's environment. Returns the byte
// count or -1.
inline long readInto(int dirFd, const char* relative, std::vector<char>& buffer, std::size_t offset, std::size_t limit) {
    Fd fd(::openat(dirFd, relative, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return -1;
    std::size_t used = offset;
    while (true) {
        if (used == buffer.size()) {
            if (used - offset >= limit) break;
            std::vector<char> larger(std::max<std::size_t>(buffer.size() * 2, 4096));
            std::copy(buffer.begin(), buffer.end(), larger.begin());
            if (!buffer.empty()) ::explicit_bzero(buffer.data(), buffer.size());
            buffer.swap(larger);
        }
        std::size_t room = std::min(buffer.size() - used, limit - (used - offset));
        ssize_t count = ::read(fd.get(), buffer.data() + used, room);
        if (count < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
        if (used - offset >= limit) break;
        // The kernel fills a read of cmdline or environ up to their end, as a
        // regular file does: a short read has reached it, no second read needed.
        if (static_cast<std::size_t>(count) < room) break;
    }
    return static_cast<long>(used - offset);
}

// A small /proc record (stat, status, cgroup) from its start. Each is made
// whole by one show of the kernel, so a read that does not fill the buffer
// has reached the end.
inline bool readRecordText(int fd, std::string& out) {
    if (out.capacity() < 4096) out.reserve(4096);
    out.resize(out.capacity());
    std::size_t used = 0;
    while (true) {
        const ssize_t count = ::pread(fd, out.data() + used, out.size() - used, static_cast<off_t>(used));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        used += static_cast<std::size_t>(count);
        if (used < out.size() || used >= (1u << 20)) break;
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return used > 0;
}

inline std::string readLinkAt(int dirFd, const char* relative) {
    char target[4096];
    ssize_t length = ::readlinkat(dirFd, relative, target, sizeof target);
    if (length <= 0) return {};
    std::string path(target, static_cast<std::size_t>(length));
    if (path.ends_with(kDeletedSuffix)) path.resize(path.size() - kDeletedSuffix.size());
    return path;
}

// The decimal number at the start of a /proc field; 0 when there is none.
template <class T>
T parseNumber(std::string_view text) {
    const auto number = leadingWholeNumber<T>(text);
    return number ? number->value : T{};
}

struct StatusFields {
    std::optional<uid_t> realUid;
    std::optional<uid_t> effectiveUid;
    std::uint64_t vmRssKiB = 0;
    std::uint64_t rssAnonKiB = 0;
    std::uint64_t vmSwapKiB = 0;
};

inline std::string_view afterKey(std::string_view line, std::string_view key) {
    std::string_view rest = line.substr(key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
}

inline StatusFields parseStatus(std::string_view text) {
    StatusFields fields;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        if (line.starts_with("Uid:")) {
            std::string_view rest = afterKey(line, "Uid:");
            fields.realUid = parseNumber<uid_t>(rest);
            auto gap = rest.find_first_of(" \t");
            if (gap != std::string_view::npos) {
                rest.remove_prefix(gap);
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
                fields.effectiveUid = parseNumber<uid_t>(rest);
            }
        } else if (line.starts_with("VmRSS:")) {
            fields.vmRssKiB = parseNumber<std::uint64_t>(afterKey(line, "VmRSS:"));
        } else if (line.starts_with("RssAnon:")) {
            fields.rssAnonKiB = parseNumber<std::uint64_t>(afterKey(line, "RssAnon:"));
        } else if (line.starts_with("VmSwap:")) {
            fields.vmSwapKiB = parseNumber<std::uint64_t>(afterKey(line, "VmSwap:"));
        }
        position = end + 1;
    }
    return fields;
}

inline bool isDecimal(const char* name) {
    if (!*name) return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

}  // namespace vantry::procfiles
