#include "network/NstatNetworkSource.h"

#include "network/NetworkFixtures.h"
#include "platform/Log.h"
#include "support/FakeSocketKernel.h"
#include "support/LoopbackPair.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

namespace vantry {
namespace nstatNetworkSourceTest {
namespace {

using test::diagSocket;
using test::FakeProc;
using test::FakeSocketKernel;
using test::kernelSocket;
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
        // No net/snmp there: every reading dumps.
        options.countersProcRoot = proc.root();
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

struct KernelHarness : test::KernelHarness {
    KernelHarness() : test::KernelHarness(kUser) {}
};

constexpr std::uint8_t kEstablished = 1;
constexpr std::uint8_t kSynSent = 2;
constexpr std::uint8_t kFinWait2 = 5;
constexpr std::uint8_t kTimeWait = 6;

TEST(NstatNetworkSourceTest, AQuietNamespaceIsAskedAfterItsKnownSocketsAndDumpedOnlyWhenItsCountersMove) {
    KernelHarness harness;
    FakeSocketKernel& kernel = *harness.kernel;
    harness.proc.process(4200, kUser, 900, {11, 12, 13});
    harness.proc.tcpCounters(5, 3, 2);
    kernel.sockets = {kernelSocket(1, 11, kUser, kEstablished, 100, 10), kernelSocket(2, 12, kUser, kSynSent),
                      kernelSocket(9, 19, kOther, kEstablished, 5, 5)};
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{100, 10}));
    EXPECT_EQ(kernel.calls.dumps, 1) << "the first reading dumps";
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{100, 10}));
    EXPECT_EQ(kernel.calls.dumps, 2) << "and the next: a connection counted before the first may be tabled after its walk";
    EXPECT_EQ(kernel.calls.lookups, 0);

    // Bytes move and a connection completes; nothing opens.
    kernel.find(1)->received = 5000;
    kernel.find(1)->sent = 600;
    kernel.find(2)->state = kEstablished;
    kernel.find(2)->received = 7;
    kernel.find(2)->sent = 3;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5007, 603}));
    EXPECT_EQ(kernel.calls.dumps, 2);
    EXPECT_EQ(kernel.calls.lookups, 1);
    EXPECT_EQ(kernel.calls.lookedUp, 2) << "the user's own sockets only";

    // Moving from fin-wait-2 to time-wait changes no counter: the lookup
    // finds it in a state no dump holds, and its last counts stay retired.
    kernel.find(1)->state = kFinWait2;
    kernel.find(1)->received = 5100;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5107, 603}));
    kernel.find(1)->state = kTimeWait;
    kernel.find(1)->received = 0;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5107, 603}));
    EXPECT_EQ(kernel.calls.dumps, 2);
    kernel.find(2)->received = 17;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5117, 603})) << "counted once";
    EXPECT_EQ(kernel.calls.lookedUp, 2 + 2 + 2 + 1) << "the closed one is no longer asked after";

    // A new connection moves the counters: the next reading dumps and finds it.
    kernel.sockets.push_back(kernelSocket(3, 13, kUser, kEstablished, 40, 4));
    harness.proc.tcpCounters(6, 3, 3);
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5157, 607}));
    EXPECT_EQ(kernel.calls.dumps, 3);
    kernel.find(3)->received = 45;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5162, 607}));
    EXPECT_EQ(kernel.calls.dumps, 4);

    // Lookups left unanswered fall back to a dump, which still counts.
    kernel.dropLookups = true;
    kernel.find(3)->received = 50;
    const int asked = kernel.calls.lookups;
    EXPECT_EQ(harness.source->snapshot().at(4200), (ByteCounts{5167, 607}));
    EXPECT_EQ(kernel.calls.lookups, asked + 1);
    EXPECT_EQ(kernel.calls.dumps, 5);
    kernel.dropLookups = false;

    // A dump cut short is no ground for lookups: the reading after it dumps.
    harness.proc.tcpCounters(7, 3, 3);
    kernel.cutDumps = true;
    harness.source->snapshot();
    kernel.cutDumps = false;
    harness.source->snapshot();
    harness.source->snapshot();
    EXPECT_EQ(kernel.calls.dumps, 8);
    const int lookups = kernel.calls.lookups;
    harness.source->snapshot();
    EXPECT_EQ(kernel.calls.dumps, 8);
    EXPECT_EQ(kernel.calls.lookups, lookups + 1);
}

TEST(NstatNetworkSourceTest, EveryReadingDumpsWhenTheCountersCannotBeReadOrTooManySocketsAreKnown) {
    struct Case {
        const char* name;
        bool counters;
        std::size_t sockets;
    };
    for (const Case& test :
         {Case{"no net/snmp", false, 1}, Case{"one more than the lookups", true, SocketDumping::kLookupLimit + 1}}) {
        KernelHarness harness;
        if (test.counters) harness.proc.tcpCounters(1, 1, 1);
        std::vector<std::uint32_t> inodes;
        for (std::size_t i = 0; i < test.sockets; ++i) {
            harness.kernel->sockets.push_back(
                kernelSocket(i + 1, static_cast<std::uint32_t>(i + 100), kUser, kEstablished, 10, 1));
            inodes.push_back(static_cast<std::uint32_t>(i + 100));
        }
        harness.proc.process(4200, kUser, 900, inodes);
        for (int tick = 0; tick < 3; ++tick) harness.source->snapshot();
        EXPECT_EQ(harness.kernel->calls.dumps, 3) << test.name;
        EXPECT_EQ(harness.kernel->calls.lookups, 0) << test.name;
        EXPECT_EQ(harness.source->snapshot().at(4200).rx, 10 * test.sockets) << test.name;
    }
}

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

TEST(NstatNetworkSourceTest, ConnectionsWithinThisComputerAreCountedApart) {
    test::FakeProc proc(1'000'000);
    auto recorded = std::make_unique<RecordedDumps>();
    RecordedDumps* dumps = recorded.get();
    NstatNetworkSource::Options options;
    options.uid = kUser;
    options.procRoot = proc.root();
    options.countersProcRoot = proc.root();
    MachineAddress own;
    own.bytes = {10, 0, 0, 5};
    int asked = 0;
    options.machineAddresses = [&asked, own] {
        ++asked;
        return std::vector<MachineAddress>{own};
    };
    NstatNetworkSource source(std::move(recorded), options);
    proc.process(4200, kUser, 900, {11, 12, 13, 14, 15, 16});
    // The far end's address sits at bytes 20-35 of the socket's id.
    auto to = [](DiagSocket socket, std::vector<std::uint8_t> far, SocketFamily family = SocketFamily::inet) {
        socket.family = family;
        std::copy(far.begin(), far.end(), socket.id.begin() + 20);
        return socket;
    };
    std::vector<std::uint8_t> mapped(16, 0);
    mapped[10] = mapped[11] = 0xff;
    mapped[12] = 127, mapped[15] = 1;
    std::vector<std::uint8_t> loopback6(16, 0);
    loopback6[15] = 1;
    std::vector<std::uint8_t> remote6(16, 0);
    remote6[0] = 0x20, remote6[1] = 0x01, remote6[15] = 7;
    dumps->inet.push_back(wholeDump({
        to(diagSocket(1, 11, kUser, 1000, 10), {127, 0, 0, 1}),        // loopback
        to(diagSocket(2, 12, kUser, 2000, 20), {10, 0, 0, 5}),         // this computer's own address
        to(diagSocket(3, 13, kUser, 4000, 40), {93, 184, 216, 34}),    // over the network
        to(diagSocket(4, 14, kUser, 8000, 80), loopback6, SocketFamily::inet6),
        to(diagSocket(5, 15, kUser, 16000, 160), mapped, SocketFamily::inet6),  // an IPv4 peer of a dual-stack socket
        to(diagSocket(6, 16, kUser, 32000, 320), remote6, SocketFamily::inet6),
    }));
    const auto totals = source.snapshot();
    ASSERT_TRUE(totals.contains(4200));
    EXPECT_EQ(totals.at(4200), (ByteCounts{63000, 630, 27000, 270}));
    // The same connections again: classed once, the addresses not asked again.
    dumps->inet.push_back(wholeDump({
        to(diagSocket(1, 11, kUser, 1500, 10), {127, 0, 0, 1}),
        to(diagSocket(3, 13, kUser, 4500, 40), {93, 184, 216, 34}),
    }));
    const auto later = source.snapshot();
    EXPECT_EQ(asked, 1);
    // Sockets 2, 4, 5, 6 closed: their bytes stay, each on its side.
    EXPECT_EQ(later.at(4200), (ByteCounts{64000, 630, 27500, 270}));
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

// The kernel announces a close from a work queue: the next reading may
// already miss the socket and retire its last counts, and the notice with
// the bytes it moved since must still count, once.
TEST(NstatNetworkSourceTest, ACloseAnnouncedAfterAReadingMissedTheSocketAddsWhatThatReadingLacked) {
    SourceHarness harness;
    harness.proc.process(700, kUser, 42, {90, 91});
    harness.tick({diagSocket(1, 90, kUser, 100, 10), diagSocket(2, 91, kUser, 1, 1)});
    EXPECT_EQ(harness.tick({diagSocket(2, 91, kUser, 1, 1)}).at(700), (ByteCounts{101, 11}));
    harness.dumps->notices.push_back(wholeDump({diagSocket(1, 0, kUser, 600, 60)}));
    EXPECT_EQ(harness.tick({diagSocket(2, 91, kUser, 1, 1)}).at(700), (ByteCounts{601, 61}));
    harness.dumps->notices.push_back(wholeDump({diagSocket(1, 0, kUser, 600, 60)}));
    EXPECT_EQ(harness.tick({diagSocket(2, 91, kUser, 1, 1)}).at(700), (ByteCounts{601, 61})) << "counted once";
    // Socket 2 goes missing too; a notice for it four readings later is not
    // taken for it.
    for (int reading = 0; reading < 4; ++reading) EXPECT_EQ(harness.tick({}).at(700), (ByteCounts{601, 61}));
    harness.dumps->notices.push_back(wholeDump({diagSocket(2, 0, kUser, 50, 50)}));
    EXPECT_EQ(harness.tick({}).at(700), (ByteCounts{601, 61}));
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

// A new socket is looked for first in the processes new since the last look
// and in the holders of the user's sockets, then in every process: a socket
// of a process walked before is named by the second snapshot that sees it,
// and a snapshot with nothing new reads no descriptor folder.
TEST(NstatNetworkSourceTest, ANewSocketIsLookedForWhereItIsLikelyAndEverywhereAtTheNextSnapshot) {
    SourceHarness harness;
    for (std::int32_t pid = 1000; pid < 1100; ++pid) harness.proc.process(pid, kUser, static_cast<std::uint64_t>(pid));
    harness.proc.process(2000, kUser, 7, {11});
    std::vector<DiagSocket> sockets{diagSocket(1, 11, kUser, 100, 1)};
    EXPECT_EQ(harness.tick(sockets).count(2000), 1u);
    EXPECT_EQ(harness.source->foldersRead(), 101u) << "the first look reads every process";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<DiagSocket> added;
        std::map<std::int32_t, bool> named;  // pid: whether its bytes show
        std::size_t folders;                 // read by this snapshot
    };
    const std::vector<Step> steps{
        {"nothing new", [] {}, {}, {{2000, true}}, 0},
        {"one more socket of a holder", [&] { harness.proc.holds(2000, 12, 9); }, {diagSocket(2, 12, kUser, 50, 1)},
         {{2000, true}}, 1},
        {"a new process's socket", [&] { harness.proc.process(3000, kUser, 8, {13}); },
         {diagSocket(3, 13, kUser, 70, 1)}, {{3000, true}}, 2},
        {"a socket of a process walked before", [&] { harness.proc.holds(1050, 14, 9); },
         {diagSocket(4, 14, kUser, 90, 1)}, {{1050, false}}, 2},
        {"the same socket at the next snapshot", [] {}, {}, {{1050, true}}, 51},
        {"nothing new again", [] {}, {}, {{1050, true}, {2000, true}, {3000, true}}, 0},
    };
    for (const Step& step : steps) {
        step.change();
        sockets.insert(sockets.end(), step.added.begin(), step.added.end());
        const std::size_t before = harness.source->foldersRead();
        const auto totals = harness.tick(sockets);
        for (const auto& [pid, named] : step.named) EXPECT_EQ(totals.contains(pid), named) << step.what << " " << pid;
        EXPECT_EQ(harness.source->foldersRead() - before, step.folders) << step.what;
    }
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
    sockaddr_in address{};
    const int listener = test::listenOnLoopback(address);
    ASSERT_GE(listener, 0);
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
    // Both ends are this computer: every byte is local.
    EXPECT_EQ(mine.localRx, mine.rx);
    EXPECT_EQ(mine.localTx, mine.tx);
    EXPECT_TRUE(source->live());
}

// In a namespace of its own nothing else opens sockets: a reading dumps
// only when the test opened one since the last dump, and bytes moved on a
// known connection show all the same.
TEST(NstatNetworkSourceTest, InAQuietNamespaceBytesShowWithoutADumpAndANewConnectionAtTheNextReading) {
    const bool ran = test::inPrivateNetwork([] {
        auto live = test::LiveKernelSource::open();
        ASSERT_NE(live.source, nullptr);
        const auto calls = live.calls;
        const auto mine = [&] { return live.mine(); };

        auto first = std::make_unique<test::LoopbackPair>();
        ASSERT_GE(first->server, 0);
        ASSERT_TRUE(first->carry(1000));
        const ByteCounts opened = mine();
        EXPECT_GE(opened.tx, 1000u);
        EXPECT_EQ(mine(), opened);
        EXPECT_EQ(calls->dumps, 2) << "a second dump before any lookup";

        ASSERT_TRUE(first->carry(200'000));
        const ByteCounts quiet = mine();
        EXPECT_EQ(calls->dumps, 2) << "nothing opened: the known sockets were asked after";
        EXPECT_EQ(calls->lookups, 1);
        EXPECT_GE(quiet.tx, opened.tx + 200'000);
        EXPECT_GE(quiet.rx, opened.rx + 200'000);

        test::LoopbackPair second;
        ASSERT_GE(second.server, 0);
        ASSERT_TRUE(second.carry(300'000));
        const ByteCounts both = mine();
        EXPECT_EQ(calls->dumps, 3) << "a connection opened: a dump finds it";
        EXPECT_GE(both.tx, quiet.tx + 300'000);

        // Closed: its final counts stay with this process, which still runs.
        ASSERT_TRUE(first->carry(50'000));
        first.reset();
        // The kernel announces the close from a work queue, soon after.
        ByteCounts closed = mine();
        for (int attempt = 0; attempt < 40 && closed.tx < both.tx + 50'000; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            closed = mine();
        }
        EXPECT_GE(closed.tx, both.tx + 50'000);
        EXPECT_GE(mine().tx, closed.tx) << "never drops while the process runs";
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
}

}  // namespace
}  // namespace nstatNetworkSourceTest
}  // namespace vantry
