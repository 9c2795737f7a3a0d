#pragma once

#include "base/Dates.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace vantry {

// What the file system says about one object, read in a single call that
// never triggers an automount. Links are read as themselves unless asked.
struct FileStatus {
    enum class Type { regular, directory, symlink, other };

    Type type = Type::other;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    // Blocks × 512; nothing when the file system reports no block count.
    std::optional<std::int64_t> allocatedBytes;
    std::uint64_t linkCount = 1;  // st_nlink: the names the object has
    Date accessed{};
    Date modified{};
    std::optional<Date> created;  // birth time, where the file system keeps one
    // The object is the root of a mounted file system (bind mounts included).
    bool isMountRoot = false;

    bool isDirectory() const { return type == Type::directory; }
    bool isRegular() const { return type == Type::regular; }

    // errno on failure.
    static std::expected<FileStatus, int> read(const std::string& path, bool followLinks = false);
    // Relative to an open folder; `name` is one entry of it.
    static std::expected<FileStatus, int> readAt(int folder, const char* name, bool followLinks = false);
    // Of an open descriptor: what was opened, whatever its name holds now.
    static std::expected<FileStatus, int> readOpen(int fd);

    // A birth time as reported; a file system that keeps none may still
    // report the epoch (files from an image's lower layers do), so it is none.
    static std::optional<Date> birthTime(bool reported, std::int64_t seconds, std::uint32_t nanoseconds);
};

// Whether the file system holding `path` records access times at all (it does
// not when mounted noatime); nothing when that cannot be read.
std::optional<bool> accessTimesRecorded(const std::string& path);

}  // namespace vantry
