#include "network/NstatNetworkSource.h"

#include "network/NetworkFixtures.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace vantry {
namespace {

using test::diagSocket;
using test::FakeProc;
using test::partialDump;
using test::RecordedDumps;
using test::wholeDump;

constexpr std::uint32_t kUser = 1000;
constexpr std::uint32_t kOther = 1001;

struct SourceHarness {
    explicit SourceHarness(std::int64_t pidMax = 4'194'304) : proc(pidMax) {
        auto recorded = std::make_unique<RecordedDumps>();
        dumps = recorded.get();
        NstatNetworkSource::Options options;
        options.uid = kUser;
        options.procRoot = proc.root();
        source = std::make_unique<NstatNetworkSource>(std::move(recorded), options);
    }
    // The next snapshot sees these sockets in whole dumps of IPv4.
    std::map<std::int32_t, ByteCounts> tick(std::vector<DiagSocket> sockets) {
        dumps->inet.push_back(wholeDump(std::move(sockets)));
        return source->snapshot();
    }

    FakeProc proc;
    RecordedDumps* dumps = nullptr;
    std::unique_ptr<NstatNetworkSource> source;
};

TEST(NstatNetworkSourceTest, SocketsCountForTheLowestPidOfTheUserThatHoldsThem) {
    SourceHarness harness(1'000'000);
    harness.proc.process(4200, kUser, 900, {11, 12});
    harness.proc.process(4100, kUser, 800, {12});  // a forked child holds 12 too
    harness.proc.process(300, kOther, 700, {13});  // another user's process
    harness.proc.process(500'000, kUser, 600, {14});  // above 99,999, below pid_max
    harness.proc.process(2'000'000, kUser, 500, {15});  // above pid_max: not a pid
    const auto totals = harness.tick({
        diagSocket(1, 11, kUser, 1000, 10),
        diagSocket(2, 12, kUser, 2000, 20),
        diagSocket(3, 13, kOther, 5000, 50),  // other users' traffic counts nowhere
        diagSocket(4, 14, kUser, 400, 4),
        diagSocket(5, 15, kUser, 7000, 70),
        diagSocket(6, 16, kUser, 9000, 90, SocketFamily::inet),  // nobody holds it
    });
    const std::map<std::int32_t, ByteCounts> expected{{4100, {2000, 20}}, {4200, {1000, 10}}, {500'000, {400, 4}}};
    EXPECT_EQ(totals, expected);
}

TEST(NstatNetworkSourceTest, CountsSeenBeforeTheOwnerAreCountedOnceItHoldsTheSocket) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42);
    // An accepted connection is dumped before the server has taken it.
    EXPECT_TRUE(harness.tick({diagSocket(9, 90, kUser, 5000, 100)}).empty());
    harness.proc.holds(700, 90, 3);
    const auto totals = harness.tick({diagSocket(9, 90, kUser, 6000, 150)});
    EXPECT_EQ(totals, (std::map<std::int32_t, ByteCounts>{{700, {6000, 150}}}));
}

TEST(NstatNetworkSourceTest, AClosedSocketsBytesStayWithItsProcessUntilThatProcessEnds) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42, {90, 91});
    harness.tick({diagSocket(1, 90, kUser, 5000, 100), diagSocket(2, 91, kUser, 1, 1)});
    // Socket 1 is gone from a whole dump: closed.
    auto totals = harness.tick({diagSocket(2, 91, kUser, 10, 10)});
    EXPECT_EQ(totals.at(700), (ByteCounts{5010, 110}));
    totals = harness.tick({});
    EXPECT_EQ(totals.at(700), (ByteCounts{5010, 110})) << "both closed, the process still runs";
    // The pid now names another process of the user: the old bytes go.
    harness.proc.process(700, kUser, 43);
    EXPECT_TRUE(harness.tick({}).empty());
}

TEST(NstatNetworkSourceTest, AnAnnouncedCloseKeepsTheFinalCountsANewerDumpNoLongerShows) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42, {90});
    harness.tick({diagSocket(1, 90, kUser, 100, 10)});
    // Closed since: its notice carries what it moved to the end; a stranger's
    // notice and one of a socket never seen change nothing.
    harness.dumps->notices.push_back(wholeDump(
        {diagSocket(1, 0, kUser, 9000, 20), diagSocket(2, 0, kOther, 5, 5), diagSocket(3, 0, kUser, 7, 7)}));
    EXPECT_EQ(harness.tick({}), (std::map<std::int32_t, ByteCounts>{{700, {9000, 20}}}));
    EXPECT_EQ(harness.tick({}).at(700), (ByteCounts{9000, 20})) << "counted once";
}

TEST(NstatNetworkSourceTest, ADumpCutShortKeepsWhatItDidNotSeeForOneSnapshotOnly) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42, {90, 91});
    harness.tick({diagSocket(1, 90, kUser, 100, 1), diagSocket(2, 91, kUser, 200, 2)});
    harness.dumps->inet.push_back(partialDump({diagSocket(2, 91, kUser, 300, 3)}));
    EXPECT_EQ(harness.source->snapshot().at(700), (ByteCounts{400, 4})) << "socket 1 unseen, still counted";
    harness.dumps->inet.push_back(partialDump({diagSocket(2, 91, kUser, 400, 4)}));
    EXPECT_EQ(harness.source->snapshot().at(700), (ByteCounts{400, 4})) << "unseen twice: dropped, not retired";
}

TEST(NstatNetworkSourceTest, ASocketWhoseHolderEndedGoesToTheProcessStillHoldingIt) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42, {90});
    harness.proc.process(900, kUser, 44, {90});
    EXPECT_EQ(harness.tick({diagSocket(1, 90, kUser, 100, 1)}).count(700), 1u);
    harness.proc.end(700);
    harness.tick({diagSocket(1, 90, kUser, 150, 1)});
    const auto totals = harness.tick({diagSocket(1, 90, kUser, 200, 2)});
    EXPECT_EQ(totals, (std::map<std::int32_t, ByteCounts>{{900, {200, 2}}}));
}

TEST(NstatNetworkSourceTest, RetiresWhenNoneOfSixteenSocketsFindsAnOwnerAndNeverAfterOneDid) {
    struct Case {
        const char* name;
        bool firstFound;
        std::size_t infoLength;  // 0: dumped without tcp_info; 104: a tcp_info without byte counts
        bool countsReadable;
        bool expectLive;
        int described;
    };
    for (const Case& c : {Case{"owners hidden", false, 232, true, false, 16}, Case{"one found first", true, 232, true, true, 16},
                          Case{"no byte counts", false, 104, false, false, 16},
                          Case{"no tcp_info at all", false, 0, false, true, 0}}) {
        SourceHarness harness;
        if (c.firstFound) harness.proc.process(700, kUser, 42, {1});
        std::vector<DiagSocket> sockets;
        for (std::uint32_t i = 1; i <= 16; ++i) {
            DiagSocket socket = diagSocket(i, i, kUser, 10, 10);
            socket.infoLength = c.infoLength;
            if (!c.countsReadable) {
                socket.received.reset();
                socket.sent.reset();
            }
            sockets.push_back(socket);
        }
        for (int attempt = 0; attempt < 3; ++attempt) harness.tick(sockets);
        EXPECT_EQ(harness.source->live(), c.expectLive) << c.name;
        EXPECT_EQ(harness.source->confidence().described, c.described) << c.name;
        const int dumpsBefore = harness.dumps->calls;
        const auto totals = harness.tick(sockets);
        if (!c.expectLive) {
            EXPECT_TRUE(totals.empty()) << c.name;
            EXPECT_EQ(harness.dumps->calls, dumpsBefore) << c.name << ": a retired source reads nothing";
        } else if (c.firstFound) {
            EXPECT_EQ(totals.at(700), (ByteCounts{10, 10})) << c.name;
        } else {
            EXPECT_TRUE(totals.empty()) << c.name;
        }
    }
}

TEST(NstatNetworkSourceTest, UnreadableMessagesAndShortInfoAreLoggedOncePerLength) {
    SourceHarness harness;
    Log::clearRecent();
    auto shortInfo = [](std::uint64_t cookie) {
        DiagSocket socket = diagSocket(cookie, 0, kUser, 0, 0);
        socket.received.reset();
        socket.sent.reset();
        socket.infoLength = 104;
        return socket;
    };
    for (int round = 0; round < 3; ++round) {
        DiagDump dump = wholeDump({shortInfo(1), shortInfo(2)});
        dump.shortLengths = {12, 12, 7};
        harness.dumps->inet.push_back(dump);
        harness.source->snapshot();
    }
    int skipped = 0;
    int shortInfoLines = 0;
    for (const LogRecord& record : Log::recent()) {
        if (record.category != "nstat") continue;
        if (record.message.find("skipped a netlink message") != std::string::npos) ++skipped;
        if (record.message.find("tcp_info is 104 bytes") != std::string::npos) ++shortInfoLines;
    }
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(shortInfoLines, 1);
}

// One TCP connection over loopback inside this process: the kernel counts
// both ends, and both belong to this process.
TEST(NstatNetworkSourceTest, CountsAMillionBytesOverLoopbackForThisProcess) {
    auto source = NstatNetworkSource::open();
    ASSERT_NE(source, nullptr) << "sock_diag is part of every Linux kernel this runs on";
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const int server = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(server, 0);

    constexpr std::size_t kBytes = 1'000'000;
    std::thread reader([server] {
        std::vector<char> buffer(65536);
        std::size_t got = 0;
        while (got < kBytes) {
            const ssize_t n = ::read(server, buffer.data(), buffer.size());
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    });
    const std::vector<char> block(kBytes, 'x');
    std::size_t sent = 0;
    while (sent < kBytes) {
        const ssize_t n = ::write(client, block.data() + sent, kBytes - sent);
        ASSERT_GT(n, 0);
        sent += static_cast<std::size_t>(n);
    }
    reader.join();

    // The first snapshots look for owners of a few hundred sockets at a time.
    std::map<std::int32_t, ByteCounts> totals;
    for (int attempt = 0; attempt < 4 && !totals.contains(::getpid()); ++attempt) totals = source->snapshot();
    ::close(client);
    ::close(server);
    ::close(listener);
    ASSERT_TRUE(totals.contains(::getpid()));
    const ByteCounts mine = totals.at(::getpid());
    EXPECT_GE(mine.rx, kBytes);
    EXPECT_GE(mine.tx, kBytes);
    EXPECT_GE(mine.rx + mine.tx, 2 * kBytes);
    EXPECT_TRUE(source->live());
}

}  // namespace
}  // namespace vantry
