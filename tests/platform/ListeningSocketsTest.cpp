/*
 * Checks TCP socket listings in two ways: against the running kernel, with real loopback sockets
 * matched by inode, and against a fake kernel whose sockets and counters the test sets by hand.
 * The fake-kernel tests read one TcpSocketTable again and again and count how it got each answer:
 * by a whole dump, by a dump of listeners only, or by lookups of known connections. Each reading
 * depends on the ones before it, so the order of reads, counter changes and socket changes is part
 * of what is tested.
 */
#include "platform/ListeningSockets.h"

#include "support/FakeSocketKernel.h"
#include "support/PrivateNetwork.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {
namespace listeningSocketsTest {
namespace {

// Owns a socket for a scope and closes it at the end; a negative fd from a failed call is left
// alone. Keep one Descriptor per fd, because a copy would close the same number again.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // For a socket, fstat gives the inode that the kernel's socket tables also report, which ties
    // a descriptor to its entry. Returns 0 if fstat fails.
    std::uint64_t inode() const {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
    }
    int fd;
};

// Asks for the local port and turns it into host order. It reads a sockaddr_in, so it is for IPv4
// sockets; the address starts zeroed, so a failed getsockname gives 0.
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
    // Port 0 in the zeroed address lets the kernel pick a free one, so the test can't collide with
    // a service on the host. The chosen port is filled in below, before the same address serves as
    // the target of connect.
    ASSERT_EQ(::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener.fd, 1), 0);
    address.sin_port = htons(portOf(listener.fd));
    Descriptor client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The connection completes in the listener's backlog, so connect returns before accept is
    // called. Accepting gives the server end its own descriptor, and so an inode to look for.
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
        // The host may have other sockets open, so entries are picked out by inode and the size of
        // the dump is not checked.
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
    // A failed socket call surfaces here too, so a host without IPv6 loopback skips the test
    // instead of failing it.
    if (six.fd < 0 || ::bind(six.fd, reinterpret_cast<sockaddr*>(&address6), sizeof(address6)) != 0 ||
        ::listen(six.fd, 1) != 0) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    // The length is set again to the full IPv6 size, and the port is read here because portOf only
    // handles IPv4 addresses.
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

// Writes a header line and a value line in the layout of /proc/net/snmp, with opens used for both
// active and passive opens: 5 and 2 give "Tcp: 5 5 2". There are no segment columns here, unlike
// in the idle-connection test below.
void writeCounters(test::TempFolder& proc, std::uint64_t opens, std::uint64_t established) {
    proc.write("net/snmp", "Tcp: ActiveOpens PassiveOpens CurrEstab\nTcp: " + std::to_string(opens) + " " +
                               std::to_string(opens) + " " + std::to_string(established) + "\n");
}

// Keeps the order of the reading. A missing reading also gives an empty list, so tests that must
// tell the two apart check has_value as well.
std::vector<std::uint64_t> inodesOf(const std::optional<std::vector<TcpSocketEntry>>& entries) {
    std::vector<std::uint64_t> inodes;
    if (entries)
        for (const TcpSocketEntry& entry : *entries) inodes.push_back(entry.inode);
    return inodes;
}

TEST(ListeningSocketsTest, WhileTheCountersStandStillListenersComeFromTheirTableAndConnectionsFromLookups) {
    test::TempFolder proc;
    writeCounters(proc, 5, 2);
    auto owned = std::make_unique<test::FakeSocketKernel>();
    // Taken before the move below, which empties owned but leaves the kernel object where it is;
    // the test goes on changing and counting through this reference.
    test::FakeSocketKernel& kernel = *owned;
    using test::kernelSocket;
    // The arguments are an id, an inode, a uid and a TCP state: 10 is listening, 1 established, 2
    // connecting and 4 closing. Only inodes 10 and 20 are therefore listed at first.
    kernel.sockets = {kernelSocket(1, 10, 0, 10), kernelSocket(2, 20, 0, 1), kernelSocket(3, 30, 1000, 2),
                      kernelSocket(4, 40, 1000, 4)};
    TcpSocketTable table(std::move(owned), proc.path());
    EXPECT_EQ(inodesOf(table.read()), (std::vector<std::uint64_t>{10, 20})) << "listeners, then the established";
    EXPECT_EQ(kernel.calls.stateDumps, 1);
    EXPECT_EQ(inodesOf(table.read()), (std::vector<std::uint64_t>{10, 20}));
    EXPECT_EQ(kernel.calls.stateDumps, 2) << "a second whole dump before any lookup";
    EXPECT_EQ(kernel.calls.lookups, 0);

    // A connection completes as another closes: the counters read as before,
    // and the lookups still see both.
    kernel.find(3)->state = 1;
    kernel.sockets.erase(kernel.sockets.begin() + 1);
    // A listener opens (listening moves no counter).
    kernel.sockets.push_back(kernelSocket(5, 50, 1000, 10));
    // Listeners 10 and 50 come first, then 30, now established. Inode 20 was looked up, found gone
    // and dropped.
    EXPECT_EQ(inodesOf(table.read()), (std::vector<std::uint64_t>{10, 50, 30}));
    // Reading the listeners counts as a state dump as well, so 3 state dumps less 1 listener dump
    // leaves the 2 whole dumps taken before.
    EXPECT_EQ(kernel.calls.stateDumps, 3);
    EXPECT_EQ(kernel.calls.listenerDumps, 1);
    EXPECT_EQ(kernel.calls.lookedUp, 2) << "the established and the connecting, not the closing";
    const auto entries = table.read();
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->back().uid, 1000u);
    EXPECT_FALSE(entries->back().listening);
    // Only inode 30 is still followed, so this reading adds one lookup to the earlier two.
    EXPECT_EQ(kernel.calls.lookedUp, 3);

    struct Step {
        const char* name;
        bool moveCounters, dropLookups, cutDumps;
        int wholeDumps;  // taken by this reading
        bool answered;
    };
    // Each row starts from the state the previous one left, so the order matters. Moved counters
    // or a failed dump cost two whole dumps before lookups resume, while unanswered lookups cost a
    // single one.
    const Step steps[] = {
        {"the counters moved", true, false, false, 1, true},
        {"the second whole dump", false, false, false, 1, true},
        {"still", false, false, false, 0, true},
        {"lookups unanswered", false, true, false, 1, true},
        {"still after the fallback", false, false, false, 0, true},
        {"a whole dump cut short", true, false, true, 1, false},
        {"after a failed dump", false, false, false, 1, true},
        {"the second after it", false, false, false, 1, true},
        {"still again", false, false, false, 0, true},
    };
    // Matches the value written at the start, so the first increment to 6 is a real change.
    std::uint64_t opens = 5;
    for (const Step& step : steps) {
        if (step.moveCounters) writeCounters(proc, ++opens, 2);
        // Both switches are set on every pass, so a failure lasts for one row only.
        kernel.dropLookups = step.dropLookups;
        kernel.cutDumps = step.cutDumps;
        const int before = kernel.calls.stateDumps - kernel.calls.listenerDumps;
        const auto read = table.read();
        EXPECT_EQ(kernel.calls.stateDumps - kernel.calls.listenerDumps - before, step.wholeDumps) << step.name;
        EXPECT_EQ(read.has_value(), step.answered) << step.name;
        if (step.answered) {
            EXPECT_EQ(inodesOf(read), (std::vector<std::uint64_t>{10, 50, 30})) << step.name;
        }
    }
}

// Idle connections move no segment: after two whole dumps the connections
// are the last reading's, however many, and only the listeners are read.
TEST(ListeningSocketsTest, WhileNotASegmentMovesOnlyTheListenersAreRead) {
    test::TempFolder proc;
    // Only the InSegs column varies; opens and the established count stay fixed, so segments alone
    // can signal a change.
    const auto counters = [&](std::uint64_t segments) {
        proc.write("net/snmp", "Tcp: ActiveOpens PassiveOpens CurrEstab InSegs OutSegs\nTcp: 5 5 2 " +
                                   std::to_string(segments) + " 9\n");
    };
    counters(700);
    auto owned = std::make_unique<test::FakeSocketKernel>();
    test::FakeSocketKernel& kernel = *owned;
    using test::kernelSocket;
    std::vector<std::uint64_t> established;
    kernel.sockets.push_back(kernelSocket(1, 10, 0, 10));
    // Twice the lookup limit, so the connections are too many to be looked up one by one. Their
    // inodes start at 1000 and their ids at 100, clear of those of the listeners.
    for (std::uint64_t i = 0; i < 2 * SocketDumping::kLookupLimit; ++i) {
        kernel.sockets.push_back(kernelSocket(100 + i, static_cast<std::uint32_t>(1000 + i), 0, 1));
        established.push_back(1000 + i);
    }
    const auto listed = [&](std::vector<std::uint64_t> listeners) {
        listeners.insert(listeners.end(), established.begin(), established.end());
        return listeners;
    };
    TcpSocketTable table(std::move(owned), proc.path());
    for (int reading = 0; reading < 2; ++reading) EXPECT_EQ(inodesOf(table.read()), listed({10}));
    EXPECT_EQ(kernel.calls.stateDumps, 2);

    // A listener opens (listening moves no counter) and the connections stand.
    kernel.sockets.push_back(kernelSocket(2, 20, 0, 10));
    for (int reading = 0; reading < 3; ++reading) EXPECT_EQ(inodesOf(table.read()), listed({10, 20}));
    EXPECT_EQ(kernel.calls.stateDumps - kernel.calls.listenerDumps, 2);
    EXPECT_EQ(kernel.calls.lookups, 0);

    // A connection closes: its segments move, and the next reading dumps.
    kernel.sockets.pop_back();
    // The first pop removed listener 20, which was added last; this one removes the last
    // connection, and the expected list shrinks with it.
    kernel.sockets.pop_back();
    established.pop_back();
    counters(702);
    EXPECT_EQ(inodesOf(table.read()), listed({10}));
    EXPECT_EQ(kernel.calls.stateDumps - kernel.calls.listenerDumps, 3);
}

// Against the kernel, in a namespace where only the test opens sockets.
TEST(ListeningSocketsTest, ListenersAndConnectionsOpenedOrClosedBetweenReadingsShowAndGo) {
    // An ASSERT that fails inside the lambda returns from the lambda only, so ran reports whether
    // the namespace could be made, not whether the checks held.
    const bool ran = test::inPrivateNetwork([] {
        auto diag = SocketDiag::open(false);
        ASSERT_NE(diag, nullptr);
        auto counted = std::make_unique<test::CountedDumps>(std::move(diag));
        // Fetched before counted is moved into the table, since counted is null afterwards.
        const auto calls = counted->calls;
        // A network namespace belongs to a thread, and /proc/thread-self leads to the counters of
        // the calling thread's namespace.
        TcpSocketTable table(std::move(counted), "/proc/thread-self");
        EXPECT_EQ(inodesOf(table.read()), std::vector<std::uint64_t>{});
        EXPECT_EQ(inodesOf(table.read()), std::vector<std::uint64_t>{});
        EXPECT_EQ(calls->dumps, 2);

        // Held by pointer so that each socket can be closed at a chosen point between readings.
        auto listener = std::make_unique<Descriptor>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener->fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(listener->fd, 1), 0);
        EXPECT_EQ(inodesOf(table.read()), std::vector<std::uint64_t>{listener->inode()});
        EXPECT_EQ(calls->dumps, 2) << "a listener moves no counter: its table alone was read";

        address.sin_port = htons(portOf(listener->fd));
        auto client = std::make_unique<Descriptor>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(::connect(client->fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        auto server = std::make_unique<Descriptor>(::accept(listener->fd, nullptr, nullptr));
        ASSERT_GE(server->fd, 0);
        const std::vector<std::uint64_t> all{listener->inode(), client->inode(), server->inode()};
        auto sorted = [](std::vector<std::uint64_t> inodes) {
            std::sort(inodes.begin(), inodes.end());
            return inodes;
        };
        EXPECT_EQ(sorted(inodesOf(table.read())), sorted(all));
        EXPECT_EQ(sorted(inodesOf(table.read())), sorted(all));
        // The new connection moved the counters, so two more whole dumps were taken, from 2 to 4.
        EXPECT_EQ(calls->dumps, 4);
        EXPECT_EQ(sorted(inodesOf(table.read())), sorted(all));
        EXPECT_EQ(calls->dumps, 4) << "nothing opened: the connections were asked after";

        // Saved now, because the descriptors are gone by the time the last inodes are compared.
        const std::uint64_t clientInode = client->inode();
        const std::uint64_t serverInode = server->inode();
        // Closing the listener leaves the accepted connection open, so both ends must still be
        // listed.
        listener.reset();
        EXPECT_EQ(sorted(inodesOf(table.read())), sorted({clientInode, serverInode}));
        client.reset();
        server.reset();
        // The end closed first may linger in TIME_WAIT, but readings hold only listeners and
        // established connections, so nothing is left to list.
        EXPECT_EQ(inodesOf(table.read()), std::vector<std::uint64_t>{});
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
}

}  // namespace
}  // namespace listeningSocketsTest
}  // namespace vantry
