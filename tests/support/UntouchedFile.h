#pragma once

#include "platform/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>

namespace vantry::test {

// A file as one nobody has opened since it was written: its access time a
// day before its modification time, so any read that moves access times
// (relatime, strictatime) moves it.
inline bool backdateAccess(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    const timespec times[2] = {{info.st_mtim.tv_sec - 86'400, 0}, info.st_mtim};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The access time in nanoseconds since 1970; -1 when it cannot be read.
inline long long accessNanos(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_atim.tv_sec) * 1'000'000'000 + info.st_atim.tv_nsec;
}

// Why a read leaving no trace cannot be seen on the file system holding
// `path`, or nothing when it can.
inline std::optional<std::string> accessTimesUnwatchable(const std::string& path) {
    if (accessTimesRecorded(path) == false) return "the scratch file system is mounted noatime: no read moves an access time";
    return std::nullopt;
}

}  // namespace vantry::test
