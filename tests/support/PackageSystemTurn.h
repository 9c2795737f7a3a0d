#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vantry::test {

// The package system lets one installer in at a time (dpkg's frontend lock):
// tests that install or remove a package hold this turn for as long as they
// do, so two test programs run side by side never meet at the lock. A check
// that watches the installed apps (the live check) holds it shared, so no
// test's package comes or goes under it.
class PackageSystemTurn {
public:
    enum class Kind { installs, watches };

    explicit PackageSystemTurn(Kind kind = Kind::installs)
        : fd_(::open("/tmp/vantry-tests-package-system.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ < 0) return;
        const int how = kind == Kind::installs ? LOCK_EX : LOCK_SH;
        while (::flock(fd_, how) != 0 && errno == EINTR) {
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
