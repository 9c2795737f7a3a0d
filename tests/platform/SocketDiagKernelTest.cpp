#include "platform/SocketDiag.h"

#include "support/LoopbackPair.h"
#include "support/PrivateNetwork.h"
#include "NetlinkDatagram.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace socketDiagKernelTest {
namespace {

using namespace std::chrono_literals;
using test::Datagram;
using test::kFullInfo;

sockaddr_in loopbackFour() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

sockaddr_in6 loopbackSix() {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    return address;
}

// A loopback connection in the family of `address` (filled with the
// listener's port); the client's socket inode, or 0 when the family is not there.
struct Loopback {
    int listener = -1, client = -1, server = -1;
    std::uint32_t clientInode = 0;
    ~Loopback() {
        for (int fd : {listener, client, server})
            if (fd >= 0) ::close(fd);
    }
    bool open(sockaddr* address, socklen_t size) {
        listener = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || ::bind(listener, address, size) != 0 || ::listen(listener, 1) != 0) return false;
        socklen_t length = size;
        if (::getsockname(listener, address, &length) != 0) return false;
        client = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (client < 0 || ::connect(client, address, size) != 0) return false;
        server = ::accept(listener, nullptr, nullptr);
        struct stat info {};
        if (server < 0 || ::fstat(client, &info) != 0) return false;
        clientInode = static_cast<std::uint32_t>(info.st_ino);
        return ::write(client, "ping", 4) == 4;
    }
};

// The kernel answers one request with the sockets of both families, each
// with its family and counts, from a single walk of its tables. On a network
// of its own the whole answer is compared; on the machine's, where other
// programs open and close connections between the dumps, only the test's own.
void expectOneDumpBringsBothFamilies(bool wholeTable) {
    auto diag = SocketDiag::open(false);
    ASSERT_NE(diag, nullptr);
    sockaddr_in four = loopbackFour();
    Loopback inet;
    ASSERT_TRUE(inet.open(reinterpret_cast<sockaddr*>(&four), sizeof(four)));
    sockaddr_in6 six = loopbackSix();
    Loopback inet6;
    if (!inet6.open(reinterpret_cast<sockaddr*>(&six), sizeof(six))) GTEST_SKIP() << "no IPv6 loopback here";

    const DiagDump both = diag->dumpBoth(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(both.complete);
    EXPECT_FALSE(both.refused);
    const auto find = [&](std::uint32_t inode) -> const DiagSocket* {
        for (const DiagSocket& socket : both.sockets)
            if (socket.inode == inode) return &socket;
        return nullptr;
    };
    for (const auto& [loopback, family] : {std::pair{&inet, SocketFamily::inet}, std::pair{&inet6, SocketFamily::inet6}}) {
        const DiagSocket* found = find(loopback->clientInode);
        ASSERT_NE(found, nullptr) << (family == SocketFamily::inet ? "inet" : "inet6");
        EXPECT_EQ(found->family, family);
        EXPECT_EQ(found->uid, ::getuid());
        EXPECT_TRUE(found->received && found->sent);
    }
    // The same sockets as the per-family dumps find.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    DiagDump separate = diag->dump(SocketFamily::inet, deadline);
    const DiagDump inet6Only = diag->dump(SocketFamily::inet6, deadline);
    separate.sockets.insert(separate.sockets.end(), inet6Only.sockets.begin(), inet6Only.sockets.end());
    std::set<std::uint32_t> own;
    for (const Loopback* loopback : {&inet, &inet6})
        for (int fd : {loopback->client, loopback->server}) {
            struct stat info {};
            if (::fstat(fd, &info) == 0) own.insert(static_cast<std::uint32_t>(info.st_ino));
        }
    const auto inodes = [&](const DiagDump& dump) {
        std::vector<std::uint32_t> found;
        for (const DiagSocket& socket : dump.sockets)
            if (wholeTable || own.contains(socket.inode)) found.push_back(socket.inode);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(inodes(both), inodes(separate));
    // Both ends of both connections, seen once each.
    if (!wholeTable) {
        EXPECT_EQ(inodes(both).size(), own.size());
    }
}

TEST(SocketDiagKernelTest, OneDumpBringsBothFamilies) {
    if (!test::inPrivateNetwork([] { expectOneDumpBringsBothFamilies(true); })) expectOneDumpBringsBothFamilies(false);
}

const DiagSocket* withInode(const std::vector<DiagSocket>& sockets, std::uint32_t inode) {
    for (const DiagSocket& socket : sockets)
        if (socket.inode == inode) return &socket;
    return nullptr;
}

// Against the kernel: a lookup brings a known socket's counts now, and
// answers for one closed or one whose cookie is not the kernel's as gone.
TEST(SocketDiagKernelTest, ALookupFindsAKnownSocketWithItsCountsNowAndNotAClosedOne) {
    auto diag = SocketDiag::open(false);
    ASSERT_NE(diag, nullptr);
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(5); };
    sockaddr_in four = loopbackFour();
    auto inet = std::make_unique<Loopback>();
    ASSERT_TRUE(inet->open(reinterpret_cast<sockaddr*>(&four), sizeof(four)));
    sockaddr_in6 six = loopbackSix();
    Loopback inet6;
    const bool hasSix = inet6.open(reinterpret_cast<sockaddr*>(&six), sizeof(six));

    const DiagDump dump = diag->dumpBoth(deadline());
    ASSERT_TRUE(dump.complete);
    std::vector<DiagSocket> known;
    for (const Loopback* loopback : {inet.get(), hasSix ? &inet6 : nullptr}) {
        if (!loopback) continue;
        const DiagSocket* found = withInode(dump.sockets, loopback->clientInode);
        ASSERT_NE(found, nullptr);
        known.push_back(*found);
    }
    const std::vector<char> block(100'000, 'x');
    std::vector<char> into(block.size());
    ASSERT_EQ(::send(inet->client, block.data(), block.size(), 0), static_cast<ssize_t>(block.size()));
    for (std::size_t got = 0; got < block.size();) {
        const ssize_t n = ::recv(inet->server, into.data(), into.size() - got, 0);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    DiagSocket forged = known.front();
    forged.id[40] ^= 1;  // the cookie's lowest byte
    known.push_back(forged);

    const DiagLookup now = diag->lookUp(known, deadline());
    ASSERT_TRUE(now.complete);
    ASSERT_EQ(now.sockets.size(), known.size() - 1) << "the forged one is gone";
    EXPECT_EQ(now.sockets[0].cookie, known[0].cookie);
    EXPECT_EQ(now.sockets[0].state, 1) << "established";
    EXPECT_GE(*now.sockets[0].sent, *known[0].sent + block.size());
    if (hasSix) {
        EXPECT_EQ(now.sockets[1].family, SocketFamily::inet6);
    }

    inet.reset();  // the client closes first: its socket goes to time-wait
    known.pop_back();
    const DiagLookup closed = diag->lookUp(known, deadline());
    ASSERT_TRUE(closed.complete);
    EXPECT_EQ(withInode(closed.sockets, known[0].inode), nullptr);
    EXPECT_EQ(closed.sockets.size(), known.size() - 1);
}

TEST(SocketDiagKernelTest, ADumpOfListenersAloneHoldsNoConnection) {
    auto diag = SocketDiag::open(false);
    ASSERT_NE(diag, nullptr);
    sockaddr_in four = loopbackFour();
    Loopback inet;
    ASSERT_TRUE(inet.open(reinterpret_cast<sockaddr*>(&four), sizeof(four)));
    struct stat info {};
    ASSERT_EQ(::fstat(inet.listener, &info), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const DiagDump listeners = diag->dumpStates(1u << 10, deadline);
    ASSERT_TRUE(listeners.complete);
    EXPECT_NE(withInode(listeners.sockets, static_cast<std::uint32_t>(info.st_ino)), nullptr);
    EXPECT_EQ(withInode(listeners.sockets, inet.clientInode), nullptr);
    for (const DiagSocket& socket : listeners.sockets) EXPECT_EQ(socket.state, 10);
    const DiagDump both = diag->dumpStates((1u << 10) | (1u << 1), deadline);
    EXPECT_NE(withInode(both.sockets, inet.clientInode), nullptr);
}

// What a socket's counts come to, state by state: the bytes the peer took,
// once each, without the SYN, the FIN or anything sent twice.
TEST(SocketDiagKernelTest, CountsAreWhatThePeerTookOnceEach) {
    struct Case {
        const char* name;
        std::uint8_t state;
        std::uint64_t received, sent, retransmitted, acked;
        std::uint64_t wantReceived, wantSent;
    };
    const Case cases[] = {
        {"the side that connected, idle: its SYN is acked", 1, 0, 0, 0, 1, 0, 0},
        {"the side that accepted, idle", 1, 0, 0, 0, 0, 0, 0},
        {"a quarter sent again", 1, 0, 5'047'726, 1'047'726, 4'000'001, 0, 4'000'000},
        {"in flight: what was acknowledged so far", 1, 0, 9'000, 0, 6'000, 0, 6'000},
        {"lost and not yet sent again", 1, 0, 9'000, 0, 6'001, 0, 6'001},
        {"its own FIN taken", 5, 500, 100'000, 0, 100'002, 500, 100'000},
        {"the peer's FIN came", 8, 100'001, 500, 0, 500, 100'000, 500},
        {"both FINs, waiting out the time", 6, 501, 100'000, 0, 100'002, 500, 100'000},
        {"last ack", 9, 100'001, 500, 0, 500, 100'000, 500},
        {"established: nothing to take off", 1, 100'001, 0, 0, 0, 100'001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tcp_info info{};
        info.tcpi_bytes_received = c.received;
        info.tcpi_bytes_sent = c.sent;
        info.tcpi_bytes_retrans = c.retransmitted;
        info.tcpi_bytes_acked = c.acked;
        Datagram datagram;
        datagram.connection(3, c.state, info).done(3);
        DiagDump dump;
        ASSERT_TRUE(readDiagMessages(datagram.bytes.data(), datagram.bytes.size(), 3, dump));
        ASSERT_EQ(dump.sockets.size(), 1u);
        EXPECT_EQ(dump.sockets[0].received, c.wantReceived);
        EXPECT_EQ(dump.sockets[0].sent, c.wantSent);
    }
}

// Drops about one in four segments that reach the socket before TCP sees
// them, so its peer has to send them again (a classic socket filter: no
// privilege, no queueing discipline the kernel may lack).
bool dropSomeArrivals(int socket) {
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(SKF_AD_OFF + SKF_AD_RANDOM)),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, 3),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0),
        BPF_STMT(BPF_RET | BPF_K, 0xffffffffu),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof(program)) == 0;
}

std::uint32_t inodeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint32_t>(info.st_ino) : 0;
}

// Against the kernel, on a loopback of its own that loses segments: exactly
// the bytes written and read are counted, on both ends, while the
// connection lives and once the writer has closed its side.
TEST(SocketDiagKernelTest, RetransmittedBytesAreCountedOnce) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{70'001}, std::size_t{4'000'000}}) {
        SCOPED_TRACE(bytes);
        const bool ran = test::inPrivateNetwork([&] {
            auto diag = SocketDiag::open(false);
            ASSERT_NE(diag, nullptr);
            test::LoopbackPair pair;
            ASSERT_GE(pair.server, 0);
            ASSERT_TRUE(dropSomeArrivals(pair.server));
            // Written until some of it had to go out again.
            std::uint64_t written = 0;
            tcp_info info{};
            for (int round = 0; round < 50; ++round) {
                ASSERT_TRUE(pair.carry(bytes));
                written += bytes;
                socklen_t length = sizeof(info);
                ASSERT_EQ(::getsockopt(pair.client, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
                if (info.tcpi_bytes_retrans > 0) break;
            }
            ASSERT_GT(info.tcpi_bytes_sent, written) << "nothing was sent again";

            auto counts = [&] {
                std::optional<std::pair<std::uint64_t, std::uint64_t>> found;
                // The last acknowledgements may still be on their way.
                for (int attempt = 0; attempt < 200; ++attempt) {
                    const DiagDump dump = diag->dump(SocketFamily::inet, std::chrono::steady_clock::now() + 5s);
                    const DiagSocket* client = withInode(dump.sockets, inodeOf(pair.client));
                    const DiagSocket* server = withInode(dump.sockets, inodeOf(pair.server));
                    if (client && server && client->sent && server->received) {
                        found = std::pair{*client->sent, *server->received};
                        if (found->first == written) break;
                    }
                    std::this_thread::sleep_for(10ms);
                }
                return found;
            };
            EXPECT_EQ(counts(), (std::pair{written, written}));
            ASSERT_EQ(::shutdown(pair.client, SHUT_WR), 0);
            char end = 0;
            ASSERT_EQ(::recv(pair.server, &end, 1, 0), 0) << "the FIN came";
            EXPECT_EQ(counts(), (std::pair{written, written})) << "the FINs are not bytes";
        });
        if (!ran) GTEST_SKIP() << "no network namespace for this user";
    }
}

}  // namespace
}  // namespace socketDiagKernelTest
}  // namespace vantry
