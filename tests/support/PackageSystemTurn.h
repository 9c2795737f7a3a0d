#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vantry::test {

// The package system lets one installer in at a time (dpkg's frontend lock):
// tests that install or remove a package hold this turn for as long as they
// do, so two test programs run side by side never meet at the lock.
class PackageSystemTurn {
public:
    PackageSystemTurn() : fd_(::open("/tmp/vantry-tests-package-system.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~PackageSystemTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    PackageSystemTurn(const PackageSystemTurn&) = delete;
    PackageSystemTurn& operator=(const PackageSystemTurn&) = delete;

private:
    int fd_;
};

}  // namespace vantry::test
