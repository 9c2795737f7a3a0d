#include "platform/QuietFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vantry {

QuietFile::QuietFile(const std::string& path, bool followLinks, bool directory) {
    open(AT_FDCWD, path.c_str(), followLinks, directory);
}

QuietFile::QuietFile(int folder, const char* name, bool followLinks, bool directory) {
    open(folder, name, followLinks, directory);
}

void QuietFile::open(int folder, const char* name, bool followLinks, bool directory) {
    // O_NONBLOCK: a named pipe (or a file swapped for one) must not hang the
    // reader waiting for a writer; regular files read the same either way.
    int flags = O_RDONLY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW) | (directory ? O_DIRECTORY : O_NONBLOCK);
    fd_ = ::openat(folder, name, flags | O_NOATIME);
    // Only the owner (or a privileged caller) may ask for O_NOATIME.
    if (fd_ < 0 && errno == EPERM) fd_ = ::openat(folder, name, flags);
    error_ = fd_ < 0 ? errno : 0;
}

QuietFile QuietFile::folderBeneath(int folder, const char* relative) {
    struct open_how how {};
    how.flags = O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOATIME;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    // glibc 2.36 has no wrapper for openat2.
    auto openAt2 = [&] { return static_cast<int>(::syscall(SYS_openat2, folder, relative, &how, sizeof how)); };
    QuietFile file;
    file.fd_ = openAt2();
    if (file.fd_ < 0 && errno == EPERM) {
        how.flags &= ~static_cast<std::uint64_t>(O_NOATIME);
        file.fd_ = openAt2();
    }
    file.error_ = file.fd_ < 0 ? errno : 0;
    return file;
}

QuietFile::~QuietFile() {
    if (fd_ >= 0) ::close(fd_);
}

QuietFile::QuietFile(QuietFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

QuietFile& QuietFile::operator=(QuietFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

int QuietFile::release() { return std::exchange(fd_, -1); }

std::optional<std::vector<char>> QuietFile::readPrefix(std::size_t length) const {
    if (fd_ < 0) return std::nullopt;
    std::vector<char> data(length);
    std::size_t got = 0;
    while (got < length) {
        ssize_t read = ::pread(fd_, data.data() + got, length - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    if (got == 0) return std::nullopt;
    data.resize(got);
    return data;
}

}  // namespace vantry
