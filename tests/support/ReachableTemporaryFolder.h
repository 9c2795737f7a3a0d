#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace vantry::test {

// A fresh folder under /tmp, which another user can reach from "/" (a test's
// own sandbox is not), removed with everything in it at the end.
class ReachableTemporaryFolder {
public:
    ReachableTemporaryFolder() {
        char pattern[] = "/tmp/vantry-pass-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~ReachableTemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ReachableTemporaryFolder(const ReachableTemporaryFolder&) = delete;
    ReachableTemporaryFolder& operator=(const ReachableTemporaryFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vantry::test
