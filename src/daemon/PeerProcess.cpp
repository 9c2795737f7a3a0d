#include "daemon/PeerProcess.h"

#include "platform/AtomicFile.h"
#include "platform/ProcessControl.h"

#include <poll.h>
#include <signal.h>
// glibc 2.36's header lacks C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vantry::daemon {

namespace {

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

// The pid a pidfd names, from its fdinfo; nothing when it cannot be read.
std::optional<pid_t> pidOfPidfd(int pidfd) {
    auto info = readWholeFile("/proc/self/fdinfo/" + std::to_string(pidfd));
    if (!info) return std::nullopt;
    auto at = info->find("\nPid:");
    if (at == std::string::npos) return std::nullopt;
    return static_cast<pid_t>(std::strtol(info->c_str() + at + 5, nullptr, 10));
}

}  // namespace

std::expected<PeerProcess, std::string> PeerProcess::ofConnection(int connection) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        return std::unexpected("no peer credentials");
    }
    if (credentials.pid <= 0) return std::unexpected("no peer process");
    PeerProcess peer;
    peer.pid_ = credentials.pid;
    peer.uid_ = credentials.uid;
    peer.gid_ = credentials.gid;

    std::vector<gid_t> groups(64);
    socklen_t groupBytes = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
    int read = ::getsockopt(connection, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &groupBytes);
    if (read != 0 && errno == ERANGE) {
        groups.resize(groupBytes / sizeof(gid_t));
        read = ::getsockopt(connection, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &groupBytes);
    }
    groups.resize(read == 0 ? groupBytes / sizeof(gid_t) : 0);
    peer.groups_ = std::move(groups);

    auto before = readProcessStartTime(peer.pid_);
    if (!before) return std::unexpected("process gone");
    int pidfd = -1;
    socklen_t pidfdSize = sizeof pidfd;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &pidfdSize) == 0) {
        // The process that connected itself: its pid must still be the one
        // SO_PEERCRED named.
        peer.pidfd_ = pidfd;
        if (pidOfPidfd(pidfd) != peer.pid_) return std::unexpected("process gone");
    } else if (errno == ENOPROTOOPT) {
        // Before Linux 6.5: whatever holds the pid now, checked to be the
        // process that held it before.
        peer.pidfd_ = ::pidfd_open(peer.pid_, 0);
        if (peer.pidfd_ < 0) return std::unexpected("process gone");
    } else {
        return std::unexpected("process gone");
    }
    auto after = readProcessStartTime(peer.pid_);
    if (!after || *after != *before) return std::unexpected("process changed while screened");
    peer.startTime_ = *before;
    if (!peer.isStillThere()) return std::unexpected("process gone");
    return peer;
}

PeerProcess::~PeerProcess() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

PeerProcess::PeerProcess(PeerProcess&& other) noexcept
    : pid_(other.pid_),
      uid_(other.uid_),
      gid_(other.gid_),
      startTime_(other.startTime_),
      groups_(std::move(other.groups_)),
      pidfd_(std::exchange(other.pidfd_, -1)) {}

PeerProcess& PeerProcess::operator=(PeerProcess&& other) noexcept {
    if (this != &other) {
        if (pidfd_ >= 0) ::close(pidfd_);
        pid_ = other.pid_;
        uid_ = other.uid_;
        gid_ = other.gid_;
        startTime_ = other.startTime_;
        groups_ = std::move(other.groups_);
        pidfd_ = std::exchange(other.pidfd_, -1);
    }
    return *this;
}

bool PeerProcess::isStillThere() const {
    if (pidfd_ < 0) return false;
    // A pidfd turns readable when its process has ended, reaped or not.
    pollfd ended{pidfd_, POLLIN, 0};
    if (::poll(&ended, 1, 0) != 0) return false;
    auto now = readProcessStartTime(pid_);
    return now && *now == startTime_;
}

bool PeerProcess::isAdministrator(gid_t administrators) const {
    if (uid_ == 0) return true;
    return gid_ == administrators || std::find(groups_.begin(), groups_.end(), administrators) != groups_.end();
}

}  // namespace vantry::daemon
