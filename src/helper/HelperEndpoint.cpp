/*
 * Opens a connected stream socket to the helper, or says which step failed. The checks run from
 * the path to the process: the socket file, its owner and its folder are examined first, then the
 * connection is made, and last the kernel is asked which user is at the other end. Each failure
 * maps to one error, which userMessage turns into a sentence.
 */
#include "helper/HelperEndpoint.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantry {

std::string_view userMessage(HelperConnectError error) {
    switch (error) {
        case HelperConnectError::missing: return "Vantry's helper is not running.";
        case HelperConnectError::notASocket: return "Vantry's helper socket is not a socket.";
        case HelperConnectError::untrustedOwner: return "Vantry's helper socket is not owned by the system.";
        case HelperConnectError::untrustedFolder: return "Vantry's helper socket lies in a folder others can change.";
        case HelperConnectError::refused: return "Vantry's helper did not accept the connection.";
        case HelperConnectError::untrustedPeer: return "The program behind Vantry's helper socket is not the helper.";
    }
    return "Vantry's helper cannot be reached.";
}

std::expected<int, HelperConnectError> connectToHelper(const HelperEndpoint& endpoint) {
    const auto& path = endpoint.socketPath;
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link in the socket's place fails as
    // notASocket.
    if (::lstat(path.c_str(), &info) != 0) return std::unexpected(HelperConnectError::missing);
    if (!S_ISSOCK(info.st_mode)) return std::unexpected(HelperConnectError::notASocket);
    if (info.st_uid != endpoint.trustedOwner) return std::unexpected(HelperConnectError::untrustedOwner);

    // Write access to a folder is enough to replace a socket in it, so mode 0755 passes and 0775
    // does not. The owner must be root or the endpoint's trustedOwner.
    std::string folder = std::filesystem::path(path).parent_path().string();
    struct stat folderInfo {};
    if (folder.empty() || ::stat(folder.c_str(), &folderInfo) != 0 ||
        (folderInfo.st_uid != 0 && folderInfo.st_uid != endpoint.trustedOwner) ||
        (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::unexpected(HelperConnectError::untrustedFolder);
    }

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing null must both fit; a longer one is refused rather than cut.
    if (path.size() >= sizeof address.sun_path) return std::unexpected(HelperConnectError::missing);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking while connecting: a listener whose queue is full answers
    // at once instead of holding the caller past any deadline.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::unexpected(HelperConnectError::refused);
    int connected = -1;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        // Kept before close, which may overwrite errno.
        int error = errno;
        ::close(fd);
        return std::unexpected(error == ENOENT ? HelperConnectError::missing : HelperConnectError::refused);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The checks above name a path; this one names the process that answers
    // on it (systemd itself when the socket is activated, which is root too).
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != endpoint.trustedOwner) {
        ::close(fd);
        return std::unexpected(HelperConnectError::untrustedPeer);
    }
    // The descriptor is blocking again and now belongs to the caller, who must close it.
    return fd;
}

}  // namespace vantry
