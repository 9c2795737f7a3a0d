#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// Which file-system object a path named at one moment, read with lstat so a
// link is identified as itself. `matches` is the proof of sameness the
// removal funnel asks for before it acts.
struct FileIdentity {
    using Date = std::chrono::system_clock::time_point;

    std::int64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<Date> modified;
    bool isDirectory = false;

    // Reads the path exactly as given (of any length); nothing when lstat fails.
    static std::optional<FileIdentity> read(const std::string& path);
    // The facts of what lies at the path, read through a descriptor opened
    // on it without following a link (O_PATH | O_NOFOLLOW), so the identity
    // and the size come from one object; nothing when it cannot be opened.
    static std::optional<struct stat> readHeld(const std::string& path);
    static FileIdentity fromStat(const struct stat& info);

    bool matches(const FileIdentity& other) const;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace vantry
