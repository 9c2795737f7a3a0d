#pragma once

#include "base/Dates.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace vantry::test {

// While alive, the calling thread (and threads it starts) lose the powers that
// let root read any file, so permission fixtures mean the same as root.
class ScopedFilePermissionsEnforced {
public:
    ScopedFilePermissionsEnforced() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ScopedFilePermissionsEnforced() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Writes `size` bytes of content derived from `seed` (the same seed and size
// give the same bytes).
inline std::string writeBytes(const std::string& path, std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string data(size, '\0');
    for (auto& byte : data) byte = static_cast<char>(generator() & 0xff);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

inline void setTimes(const std::string& path, Date accessed, Date modified) {
    auto toTimespec = [](Date date) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count();
        return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    };
    timespec times[2] = {toTimespec(accessed), toTimespec(modified)};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// How many descriptors the process holds open right now.
inline std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

inline std::int64_t allocated(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

inline Date accessTime(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    auto since = std::chrono::seconds(info.st_atim.tv_sec) + std::chrono::nanoseconds(info.st_atim.tv_nsec);
    return Date(std::chrono::duration_cast<Date::duration>(since));
}

// Runs `body` in a child process that has its own mount namespace with a
// small tmpfs mounted on `mountPoint`. Returns the body's answer, or nothing
// when this machine does not allow private mounts.
inline std::optional<bool> withMountedTmpfs(const std::string& mountPoint, const std::function<bool()>& body) {
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        int flags = CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (::unshare(flags) != 0) ::_exit(77);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0) ::_exit(77);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == 77) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace vantry::test
