#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace vantry::test {

// A TCP listener on an IPv4 loopback port of the kernel's choosing, its
// address in `address`; -1 when it cannot listen.
inline int listenOnLoopback(sockaddr_in& address) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) ::close(listener);
        return -1;
    }
    return listener;
}

// A connected pair over IPv4 loopback, closed with the object.
struct LoopbackPair {
    LoopbackPair() {
        sockaddr_in address{};
        listener = listenOnLoopback(address);
        if (listener < 0) return;
        client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return;
        server = ::accept(listener, nullptr, nullptr);
    }
    ~LoopbackPair() { close(); }
    // `bytes` from the client, read whole by the server.
    bool carry(std::size_t bytes) const {
        const std::vector<char> block(bytes, 'x');
        std::vector<char> into(bytes);
        std::size_t sent = 0;
        std::size_t got = 0;
        while (got < bytes) {
            if (sent < bytes) {
                const ssize_t n = ::send(client, block.data() + sent, bytes - sent, MSG_DONTWAIT);
                if (n > 0) sent += static_cast<std::size_t>(n);
            }
            const ssize_t n = ::recv(server, into.data(), bytes - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    void close() {
        for (int* fd : {&client, &server, &listener}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }
    int listener = -1;
    int client = -1;
    int server = -1;
};

}  // namespace vantry::test
