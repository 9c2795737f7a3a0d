#include "daemon/DaemonSocket.h"

#include "base/SystemErrorText.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vantry::daemon {

namespace {

constexpr int kFirstPassedDescriptor = 3;

std::string systemError(const char* what) { return std::string(what) + ": " + systemErrorText(errno); }

}  // namespace

std::expected<int, std::string> socketFromSystemd() {
    const char* pid = std::getenv("LISTEN_PID");
    const char* count = std::getenv("LISTEN_FDS");
    if (!pid || !count) return std::unexpected("not started by its socket unit (no LISTEN_PID/LISTEN_FDS)");
    long listenPid = std::strtol(pid, nullptr, 10);
    long listenFds = std::strtol(count, nullptr, 10);
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    if (listenPid != ::getpid()) return std::unexpected("LISTEN_PID names another process");
    if (listenFds != 1) return std::unexpected("expected exactly one socket from systemd");

    int fd = kFirstPassedDescriptor;
    int type = 0, domain = 0, listening = 0;
    socklen_t size = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) {
        return std::unexpected("passed descriptor is not a stream socket");
    }
    size = sizeof domain;
    if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX) {
        return std::unexpected("passed descriptor is not a Unix socket");
    }
    size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) {
        return std::unexpected("passed socket is not listening");
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

std::expected<int, std::string> listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::unexpected("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(systemError("socket"));
    mode_t previous = ::umask(0177);
    int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int bindError = errno;
    ::umask(previous);
    if (bound != 0) {
        ::close(fd);
        errno = bindError;
        return std::unexpected(systemError("bind"));
    }
    if (::listen(fd, 64) != 0) {
        ::close(fd);
        return std::unexpected(systemError("listen"));
    }
    return fd;
}

}  // namespace vantry::daemon
