#include "platform/ListeningSockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {
namespace {

struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    std::uint64_t inode() const {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
    }
    int fd;
};

std::uint16_t portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(ListeningSocketsTest, TheDumpHoldsALoopbackListenerAndBothEndsOfItsConnection) {
    Descriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener.fd, 1), 0);
    address.sin_port = htons(portOf(listener.fd));
    Descriptor client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    Descriptor server(::accept(listener.fd, nullptr, nullptr));
    ASSERT_GE(server.fd, 0);

    const auto entries = readTcpSocketEntries();
    ASSERT_TRUE(entries.has_value()) << "the kernel refused the dump";
    auto find = [&](std::uint64_t inode) {
        return std::find_if(entries->begin(), entries->end(), [&](const TcpSocketEntry& e) { return e.inode == inode; });
    };
    const std::uint16_t listening = portOf(listener.fd);
    const std::uint16_t clientPort = portOf(client.fd);
    const auto me = static_cast<std::uint32_t>(::geteuid());
    const std::vector<std::pair<std::uint64_t, TcpSocketEntry>> expected{
        {listener.inode(), {false, true, "127.0.0.1", listening, "0.0.0.0", 0, listener.inode(), me}},
        {client.inode(), {false, false, "127.0.0.1", clientPort, "127.0.0.1", listening, client.inode(), me}},
        {server.inode(), {false, false, "127.0.0.1", listening, "127.0.0.1", clientPort, server.inode(), me}},
    };
    for (const auto& [inode, entry] : expected) {
        const auto found = find(inode);
        ASSERT_NE(found, entries->end()) << inode;
        EXPECT_EQ(*found, entry);
    }
    // The older reader of listeners answers from the same dump.
    const auto listeners = readListeningTcpSockets();
    ASSERT_TRUE(listeners.has_value());
    EXPECT_TRUE(std::any_of(listeners->begin(), listeners->end(), [&](const ListeningSocket& socket) {
        return socket.inode == listener.inode() && socket.port == listening && socket.loopback;
    }));
}

// Both families come from one walk of the kernel's tables: an IPv6 listener
// must still be there, marked as IPv6 with its address written as IPv6.
TEST(ListeningSocketsTest, TheDumpHoldsListenersOfBothFamilies) {
    Descriptor six(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in6 address6{};
    address6.sin6_family = AF_INET6;
    address6.sin6_addr = in6addr_loopback;
    int only = 1;
    ::setsockopt(six.fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
    if (six.fd < 0 || ::bind(six.fd, reinterpret_cast<sockaddr*>(&address6), sizeof(address6)) != 0 ||
        ::listen(six.fd, 1) != 0) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    socklen_t length = sizeof(address6);
    ::getsockname(six.fd, reinterpret_cast<sockaddr*>(&address6), &length);
    const std::uint16_t sixPort = ntohs(address6.sin6_port);

    Descriptor four(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(four.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(four.fd, 1), 0);

    const auto entries = readTcpSocketEntries();
    ASSERT_TRUE(entries.has_value()) << "the kernel refused the dump";
    const auto me = static_cast<std::uint32_t>(::geteuid());
    const std::vector<TcpSocketEntry> expected{
        {true, true, "::1", sixPort, "::", 0, six.inode(), me},
        {false, true, "127.0.0.1", portOf(four.fd), "0.0.0.0", 0, four.inode(), me},
    };
    for (const TcpSocketEntry& entry : expected) {
        const auto found = std::find_if(entries->begin(), entries->end(),
                                        [&](const TcpSocketEntry& e) { return e.inode == entry.inode; });
        ASSERT_NE(found, entries->end()) << entry.localAddress;
        EXPECT_EQ(*found, entry);
    }
}

}  // namespace
}  // namespace vantry
