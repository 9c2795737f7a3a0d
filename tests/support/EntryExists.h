#pragma once

#include <sys/stat.h>

#include <string>

namespace vantry::test {

// Whether anything stands at `path`, a link counted as itself (not followed).
inline bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace vantry::test
