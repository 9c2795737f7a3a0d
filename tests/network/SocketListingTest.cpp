/*
 * Checks how the listing of local sockets is put together from lsof text, the kernel's TCP tables
 * or socket dump and the Unix table, down to the process that owns each socket. Where processes
 * matter, a made-up /proc is filled with pids, start times and socket inodes, and its root is
 * handed to the code. The memo tests run a series of changes against one owner memo and compare
 * its answers with expected owners or a listing made without it, counting the walks or folder
 * reads this took. Their steps build on each other, so moving or adding one can shift the counts
 * after it.
 */
#include "network/SocketListing.h"

#include "network/NetworkFixtures.h"
#include "platform/SocketOwners.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <tuple>

#include <unistd.h>

namespace vantry {
namespace socketListingTest {
namespace {

// A recording that cannot be opened reads as empty text, so it shows up as missing sockets in the
// test that uses it.
std::string recorded(const std::string& name) {
    std::ifstream file(std::string(VANTRY_TEST_DATA_DIR) + "/network/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every line gets its line break, the last one too: {"p9", "f1"} becomes "p9\nf1\n". The helper
// test relies on that when it joins two sections.
std::string lines(std::initializer_list<const char*> all) {
    std::string text;
    for (const char* line : all) text += std::string(line) + "\n";
    return text;
}

// The TCP sockets shown after each listing with a memo: one as before
// leaves the last shown, as the page's service does.
struct ShownSockets {
    const std::vector<NetworkSocket>& after(LocalSockets listing) {
        // A listing flagged as before carries no TCP sockets, so storing it would wipe what is
        // shown. The listing is taken by value, which lets its vector be moved out without
        // touching the caller's.
        if (!listing.tcpAsBefore) shown = std::move(listing.tcp);
        return shown;
    }
    std::vector<NetworkSocket> shown;
};

std::vector<std::string> idsOf(const std::vector<NetworkSocket>& sockets) {
    std::vector<std::string> ids;
    for (const auto& socket : sockets) ids.push_back(socket.id);
    return ids;
}

TEST(SocketListingTest, ReadsLinuxLsofOutputWithAndWithoutDescriptorLines) {
    test::FakeProc proc;
    // Only 24379 gets a process folder, with start time 5555. The recording also names 22178,
    // which has none and so shows a start time of 0 further down.
    proc.process(24379, 1000, 5555);
    const auto listening = parseLsofFields(recorded("lsof-listen.txt"), NetworkState::listening, nullptr, proc.root());
    EXPECT_EQ(idsOf(listening), (std::vector<std::string>{"22178:127.0.0.1:18765:listening", "24379:*:18766:listening",
                                                           "24379:*:18767:listening"}));
    EXPECT_EQ(listening[1].processName, "python3");
    EXPECT_EQ(listening[1].startTime, 5555u) << "read as the listing is made";
    EXPECT_EQ(listening[0].startTime, 0u) << "a process already gone";
    EXPECT_EQ(listening[2].port, 18767);

    // The default state passed here is listening, the opposite of what the recording says, so the
    // established state checked below can only come from the TST lines.
    const auto established =
        parseLsofFields(recorded("lsof-established-no-descriptors.txt"), NetworkState::listening, nullptr, proc.root());
    ASSERT_EQ(established.size(), 4u) << "each name line is a socket of its own";
    EXPECT_EQ(established[2].address, "[::1]:42676->[::1]:18766");
    // For a connection the port is the local one, taken from before the arrow; what follows the
    // arrow becomes the remote, and its host loses the brackets.
    EXPECT_EQ(established[2].port, 42676);
    EXPECT_EQ(established[2].remote, "[::1]:18766");
    EXPECT_EQ(established[2].remoteHost(), "::1");
    EXPECT_EQ(established[2].state, NetworkState::established) << "its own TST line wins over the default";
}

TEST(SocketListingTest, FieldsAndStatesAsTheRecordsSayThem) {
    // Two listeners of one process, the second without a TST line.
    const auto two = parseLsofFields(lines({"p812", "cpostgres", "f7", "n*:5432", "TST=LISTEN", "TQR=0", "TQS=0", "f8",
                                            "n[::1]:5432", "TQR=0"}),
                                     NetworkState::established, nullptr);
    // The state line follows the name line in this output, so a socket is not complete when its
    // address is read. The first takes LISTEN from its TST line, and that state must not leak into
    // the second, which falls back to the default given.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].id, "812:*:5432:listening");
    EXPECT_EQ(two[1].id, "812:[::1]:5432:established") << "no TST line: the command's state";
    EXPECT_FALSE(two[0].remote);

    // Malformed input costs as little as possible: "pabc" leaves the pid at 0 but keeps the
    // socket, "p+42" reads as 42, "*:*" is dropped for want of a port, and the "Tbad" and "zzz"
    // lines change nothing.
    const auto odd = parseLsofFields(lines({"pabc", "cx", "f1", "n*:3000", "p+42", "cy", "f2", "n*:*", "f3",
                                            "n[2001:db8::2]:52344->203.0.113.7:443", "TST=ESTABLISHED", "Tbad", "zzz"}),
                                     NetworkState::listening, nullptr);
    ASSERT_EQ(odd.size(), 2u) << "*:* has no port";
    EXPECT_EQ(odd[0].pid, 0) << "a pid that is no number";
    EXPECT_EQ(odd[1].pid, 42);
    // The local half is itself full of colons, so the port has to come from behind the closing
    // bracket: [2001:db8::2]:52344 gives 52344.
    EXPECT_EQ(odd[1].port, 52344);
    EXPECT_EQ(odd[1].remote, "203.0.113.7:443");
    EXPECT_EQ(odd[1].remoteHost(), "203.0.113.7");
    EXPECT_TRUE(parseLsofFields("", NetworkState::listening, nullptr).empty());
}

TEST(SocketListingTest, PortsHostsAndDeveloperPorts) {
    // The number after the last colon counts, so the colons inside a bracketed IPv6 address do no
    // harm. A star, an empty port or no colon at all gives no port rather than 0.
    for (auto [address, port] : std::vector<std::pair<std::string, std::optional<int>>>{
             {"*:8080", 8080}, {"[fe80::1%en0]:443", 443}, {"127.0.0.1:*", std::nullopt}, {"nocolon", std::nullopt},
             {"host:", std::nullopt}}) {
        EXPECT_EQ(portOf(address), port) << address;
    }
    // Builds a socket with nothing but a remote, to try the host part alone. Brackets and port are
    // taken off, a text without a port is returned whole, and an empty text counts as no remote.
    auto remote = [](std::optional<std::string> text) {
        NetworkSocket socket;
        socket.remote = std::move(text);
        return socket.remoteHost();
    };
    EXPECT_EQ(remote("[2001:db8::1]:443"), "2001:db8::1");
    EXPECT_EQ(remote("198.51.100.4:80"), "198.51.100.4");
    EXPECT_EQ(remote("plainhost"), "plainhost");
    EXPECT_EQ(remote(""), std::nullopt);
    EXPECT_EQ(remote(std::nullopt), std::nullopt);

    // Three conditions decide together: the socket listens, its port is not among the service
    // ports, and its spawner is neither a container nor a daemon. An unknown spawner does not rule
    // the port out, as the second check below shows.
    auto listener = [](int port, std::optional<SpawnerKind> kind, NetworkState state = NetworkState::listening) {
        NetworkSocket socket;
        socket.port = port;
        socket.spawnerKind = kind;
        socket.state = state;
        return socket.isDevPort();
    };
    EXPECT_TRUE(listener(3000, SpawnerKind::shell));
    EXPECT_TRUE(listener(3000, std::nullopt));
    EXPECT_FALSE(listener(5432, SpawnerKind::editor)) << "a service's port";
    EXPECT_FALSE(listener(8080, SpawnerKind::container));
    EXPECT_FALSE(listener(8080, SpawnerKind::daemon));
    EXPECT_FALSE(listener(3000, SpawnerKind::shell, NetworkState::established));
    EXPECT_EQ(NetworkSocket::servicePorts().size(), 16u);
}

TEST(SocketListingTest, ProcessesAreNamedFromTheSnapshotElseByLsof) {
    TrackedProcess known;
    known.pid = 812;
    known.comm = "postgres";
    known.executablePath = "/usr/lib/postgresql/15/bin/postgres";
    known.project = "shop";
    known.spawner.kind = SpawnerKind::shell;
    const ProcessSnapshot snapshot(Date{}, {known});
    // The pid is what matches, not the name: 812 is in the snapshot, so "postmaste" gives way to
    // "postgres" and the project and spawner come along. Pid 900 is not in it and keeps the name
    // it was given, without the other two.
    EXPECT_EQ(describeProcess(812, "postmaste", &snapshot),
              (DescribedProcess{"postgres", std::string("shop"), SpawnerKind::shell}));
    EXPECT_EQ(describeProcess(900, "nginx", &snapshot), (DescribedProcess{"nginx", std::nullopt, std::nullopt}));
    EXPECT_EQ(describeProcess(812, "postmaste", nullptr).name, "postmaste");
}

// The socket-diagnostics dump that the kernel refused: the /proc tables are read.
const TcpSocketReader refused = [] { return std::nullopt; };

// A /proc with the kernel's TCP and Unix tables and the processes holding
// their sockets: 400 and 900 both hold 501 (the lower pid owns it), 300 is
// someone else's, 700 holds the IPv6 ones.
struct SocketTables {
    SocketTables() {
        // The tests list sockets for the real user running them, so the fake processes and table
        // rows must carry that same uid; me + 1 stands for somebody else.
        const std::uint32_t me = ::getuid();
        // The arguments are pid, uid, start time and held socket inodes. The start times are a
        // tenth of the pids, which makes a mixed-up owner easy to see in a failure.
        proc.process(400, me, 40, {501, 502});
        proc.process(700, me, 70, {602, 603});
        proc.process(900, me, 90, {501, 503, 601, 701});
        proc.process(300, me + 1, 30, {505});
        for (auto [pid, name] : {std::pair{400, "nginx"}, {700, "cupsd"}, {900, "devserver"}, {300, "other"}})
            std::ofstream(proc.root() + "/" + std::to_string(pid) + "/comm") << name << "\n";
        // The folder has to exist before the streams below open their files in it, as a stream
        // does not create folders.
        std::filesystem::create_directories(proc.root() + "/net");
        // The user who made each socket: every one the user's, 505 someone else's.
        const std::string tail = " 00000000:00000000 00:00000000 00000000  " + std::to_string(me) + "        0 ";
        const std::string otherTail = " 00000000:00000000 00:00000000 00000000  " + std::to_string(me + 1) + "        0 ";
        std::ofstream(proc.root() + "/net/tcp")
            << "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
            << "   0: 00000000:1F90 00000000:0000 0A" << tail << "501 1 0000000000000000 100 0 0 10 0\n"
            << "   1: 0100007F:0277 00000000:0000 0A" << tail << "502 1 0000000000000000 100 0 0 10 0\n"
            << "   2: 0200000A:C350 046433C6:01BB 01" << tail << "503 1 0000000000000000 20 4 30 10 -1\n"
            << "   3: 0200000A:C351 046433C6:01BB 06" << tail << "0 3 0000000000000000\n"
            << "   4: 0200000A:C352 046433C6:01BB 02" << tail << "503 1 0000000000000000\n"
            << "   5: 0200000A:C353 046433C6:01BB 01" << otherTail << "505 1 0000000000000000\n"
            << "   6: 0200000A:C354 046433C6:01BB 01" << tail << "506 1 0000000000000000\n"
            << "garbage\n";
        // Each IPv6 address is four groups of eight digits, and the bytes are reversed within each
        // group: B80D0120 reads as 2001:0db8 and the closing 05000000 as 5, giving 2001:db8::5. An
        // address of zeros is written as a star, just as for IPv4.
        std::ofstream(proc.root() + "/net/tcp6")
            << "  sl  local_address                         remote_address                        st tx_queue rx_queue "
               "tr tm->when retrnsmt   uid  timeout inode\n"
            << "   0: 00000000000000000000000000000000:0016 00000000000000000000000000000000:0000 0A" << tail
            << "601 1 0000000000000000 100 0 0 10 0\n"
            << "   1: 00000000000000000000000001000000:0277 00000000000000000000000000000000:0000 0A" << tail
            << "602 1 0000000000000000 100 0 0 10 0\n"
            << "   2: B80D0120000000000000000005000000:9C40 B80D0120000000000000000009000000:01BB 01" << tail
            << "603 1 0000000000000000 20 4 30 10 -1\n";
        // The inode in the column before the path ties this socket to pid 900, which holds 701.
        std::ofstream(proc.root() + "/net/unix")
            << "Num       RefCount Protocol Flags    Type St Inode Path\n"
               "0000000000000000: 00000002 00000000 00010000 0001 01 701 /run/user/1000/dev.sock\n";
    }
    test::FakeProc proc;
};

TEST(SocketListingTest, TheKernelsTablesReadAsLsofWritesThem) {
    SocketTables tables;
    // Rows come in file order, IPv4 before IPv6, and the uid is reported but not filtered on. That
    // is why 505 of the other user and 506 without a holder are still here; they fall away only
    // when owners are looked up.
    const auto rows = readTcpTables(tables.proc.root());
    const std::uint32_t me = ::getuid();
    // Time-wait and syn-sent sockets are left out; so is the line that is no row.
    EXPECT_EQ(rows, (std::vector<TcpTableRow>{
                        {"*:8080", std::nullopt, 8080, NetworkState::listening, 501, me},
                        {"127.0.0.1:631", std::nullopt, 631, NetworkState::listening, 502, me},
                        {"10.0.0.2:50000->198.51.100.4:443", std::string("198.51.100.4:443"), 50000,
                         NetworkState::established, 503, me},
                        {"10.0.0.2:50003->198.51.100.4:443", std::string("198.51.100.4:443"), 50003,
                         NetworkState::established, 505, me + 1},
                        {"10.0.0.2:50004->198.51.100.4:443", std::string("198.51.100.4:443"), 50004,
                         NetworkState::established, 506, me},
                        {"*:22", std::nullopt, 22, NetworkState::listening, 601, me},
                        {"[::1]:631", std::nullopt, 631, NetworkState::listening, 602, me},
                        {"[2001:db8::5]:40000->[2001:db8::9]:443", std::string("[2001:db8::9]:443"), 40000,
                         NetworkState::established, 603, me},
                    }));
    // A root without tables gives no rows instead of an error.
    EXPECT_TRUE(readTcpTables(tables.proc.root() + "/missing").empty());
}

TEST(SocketListingTest, TheUsersSocketsComeFromOneWalkOfTheirDescriptorsListenersFirst) {
    SocketTables tables;
    // With no snapshot, no helper output and the dump refused, everything has to come from the
    // files of the fake /proc. Inode 501 is held by 400 and 900 and is listed once, under the
    // lower pid.
    const auto listing = listSockets(nullptr, ::getuid(), std::nullopt, tables.proc.root(), refused);
    // Someone else's socket (505) and one nobody holds (506) are not listed.
    EXPECT_EQ(idsOf(listing.tcp), (std::vector<std::string>{
                                      "400:*:8080:listening",
                                      "400:127.0.0.1:631:listening",
                                      "700:[::1]:631:listening",
                                      "900:*:22:listening",
                                      "700:[2001:db8::5]:40000->[2001:db8::9]:443:established",
                                      "900:10.0.0.2:50000->198.51.100.4:443:established",
                                  }));
    // The last entry is inode 503 of pid 900, so its start time of 90 and the name from the comm
    // file show that details follow the owner found by the walk.
    const NetworkSocket& connection = listing.tcp.back();
    EXPECT_EQ(connection.startTime, 90u);
    EXPECT_EQ(connection.processName, "devserver");
    EXPECT_EQ(connection.port, 50000);
    EXPECT_EQ(connection.remoteHost(), "198.51.100.4");
    ASSERT_EQ(listing.unixSockets.size(), 1u);
    EXPECT_EQ(listing.unixSockets[0].path, "/run/user/1000/dev.sock");
    EXPECT_EQ(listing.unixSockets[0].pid, 900);

    TrackedProcess known;
    known.pid = 400;
    known.comm = "nginx";
    known.executablePath = "/usr/sbin/nginx";
    known.project = "shop";
    // Only pid 400 is in this snapshot, and it owns the first socket listed, so the project can be
    // read from the front.
    const ProcessSnapshot snapshot(Date{}, {known});
    const auto named = listSockets(&snapshot, ::getuid(), std::nullopt, tables.proc.root(), refused);
    EXPECT_EQ(named.tcp.front().project, "shop") << "the scan describes the processes it holds";
}

TEST(SocketListingTest, TheKernelsDumpStandsForTheTablesWhenItAnswers) {
    SocketTables tables;
    // The same sockets as the fixture's tables, as the dump gives them.
    const std::uint32_t me = ::getuid();
    // The first flag marks IPv6 and the second a listener; inode and uid come last. The entry on
    // port 50005 has no counterpart in the tables, and 506 of the tables has none here.
    const std::vector<TcpSocketEntry> dumped{
        {false, true, "0.0.0.0", 8080, "0.0.0.0", 0, 501, me},
        {false, true, "127.0.0.1", 631, "0.0.0.0", 0, 502, me},
        {false, false, "10.0.0.2", 50000, "198.51.100.4", 443, 503, me},
        {false, false, "10.0.0.2", 50003, "198.51.100.4", 443, 505, me + 1},
        {false, false, "10.0.0.2", 50005, "198.51.100.4", 443, 0, me},
        {true, true, "::", 22, "::", 0, 601, me},
        {true, true, "::1", 631, "::", 0, 602, me},
        {true, false, "2001:db8::5", 40000, "2001:db8::9", 443, 603, me},
    };
    std::vector<TcpTableRow> fromTables = readTcpTables(tables.proc.root());
    // The dump above leaves 506 out, so it is taken from the table rows as well; the seven rows
    // that remain must match in order and in every field.
    std::erase_if(fromTables, [](const TcpTableRow& row) { return row.inode == 506; });
    EXPECT_EQ(tcpRows(dumped), fromTables) << "a socket no file holds (inode 0) is left out";

    // Counts the calls of the reader, since one listing should ask for the dump once.
    int reads = 0;
    const auto listing = listSockets(nullptr, me, std::nullopt, tables.proc.root(), [&] {
        ++reads;
        return std::optional(dumped);
    });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(idsOf(listing.tcp), idsOf(listSockets(nullptr, me, std::nullopt, tables.proc.root(), refused).tcp));
    // Emptying only the IPv4 table makes a mix-up visible: a listing read from the files would
    // find just the three IPv6 sockets, while the dump still gives all six.
    std::ofstream(tables.proc.root() + "/net/tcp", std::ios::trunc) << "";
    EXPECT_EQ(listSockets(nullptr, me, std::nullopt, tables.proc.root(), [&] { return std::optional(dumped); }).tcp.size(),
              6u)
        << "the tables are not read when the dump answers";
}

TEST(SocketListingTest, TheOwnerMemoWalksAgainOnlyWhenItsAnswerMayNoLongerHold) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(400, me, 40, {501});
    proc.process(900, me, 90, {502});
    SocketOwnerMemo memo;
    using Owners = std::map<std::uint32_t, ProcessToken>;
    // Nobody holds 599, so it is missing from the answer. The memo still has to remember that it
    // was looked for, or the first step below would walk again for it.
    EXPECT_EQ(memo.owners({501, 502, 599}, {}, me, proc.root()), (Owners{{501, {400, 40}}, {502, {900, 90}}}));
    EXPECT_EQ(memo.walks(), 1);

    // One refresh of the memo: the change to make first, the sockets then asked for, and what
    // should come back. The walks are the running total since the memo was made, not those of this
    // step.
    struct Step {
        const char* what;
        std::function<void()> change;
        SocketInodes inodes;
        Owners owners;
        int walks;
    };
    // Asking for fewer sockets is answered from memory, but 503 is new and costs the second walk.
    // The third comes when 400 ends and takes 501 with it. In the last step pid 900 returns with
    // start time 91 instead of 90, so pid and start time together no longer match what is
    // remembered.
    const std::vector<Step> steps{
        {"the same sockets", [] {}, {501, 502, 599}, {{501, {400, 40}}, {502, {900, 90}}}, 1},
        {"fewer sockets", [] {}, {502}, {{502, {900, 90}}}, 1},
        {"a socket not looked for", [&] { proc.holds(900, 503, 9); }, {501, 502, 503},
         {{501, {400, 40}}, {502, {900, 90}}, {503, {900, 90}}}, 2},
        {"an owner ended", [&] { proc.end(400); }, {501, 502}, {{502, {900, 90}}}, 3},
        {"a pid reused", [&] { proc.process(900, me, 91, {502}); }, {502}, {{502, {900, 91}}}, 4},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(memo.owners(step.inodes, {}, me, proc.root()), step.owners) << step.what;
        EXPECT_EQ(memo.walks(), step.walks) << step.what;
    }

    // A socket handed to a process nobody looked at shows within a bounded
    // number of refreshes of the last whole walk (the first one).
    proc.process(300, me, 30, {502});
    // The first call was the whole walk and the five steps were refreshes 1 to 5, so this goes on
    // at 6 and stops one short of the limit. Process 900 still holds 502 with an unchanged start
    // time, so nothing gives the memo a reason to look sooner.
    for (int refresh = static_cast<int>(steps.size()) + 1; refresh < SocketOwnerMemo::kRewalkEvery; ++refresh) {
        EXPECT_EQ(memo.owners({502}, {}, me, proc.root()).at(502).pid, 900) << refresh;
    }
    // This refresh reaches the limit and walks everything again, which finds 300 as the lower of
    // the two pids holding 502. The walks made for single steps did not restart the count.
    EXPECT_EQ(memo.owners({502}, {}, me, proc.root()).at(502).pid, 300);
    EXPECT_EQ(memo.walks(), 5);
}

// Idle sockets dump the same at every refresh: the memo's last listing
// stands for the next, and anything the listing shows that changed makes
// it again, as a listing without the memo would.
TEST(SocketListingTest, ADumpThatReadsAsTheLastOneWithTheSameOwnersGivesTheLastListing) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(400, me, 40, {501, 502});
    proc.command(400, "server");
    std::filesystem::create_directories(proc.root() + "/net");
    // Only the heading is written, so the Unix table is there but holds no sockets and the test is
    // about TCP alone.
    std::ofstream(proc.root() + "/net/unix") << "Num       RefCount Protocol Flags    Type St Inode Path\n";
    std::vector<TcpSocketEntry> dumped{{false, true, "0.0.0.0", 8080, "0.0.0.0", 0, 501, me},
                                       {false, false, "127.0.0.1", 8080, "127.0.0.1", 50000, 502, me}};
    // The dump is captured by reference, so what a step adds or clears is seen by the next
    // listing.
    const TcpSocketReader readTcp = [&] { return std::optional(dumped); };
    SocketOwnerMemo memo;
    ShownSockets shown;
    // A fresh memo has no last listing to stand for this one, so the first must carry its sockets
    // in full.
    const LocalSockets first = listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo);
    EXPECT_FALSE(first.tcpAsBefore);
    shown.after(first);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool asBefore;
    };
    // Each step that makes the listing anew changes one thing a reader could see, and the quiet
    // steps between show that the new listing becomes the one compared with. When the holder ends,
    // 900 takes the sockets before 400 goes, so the dump stays the same and only the owner
    // differs. With the pid taken again, name and sockets match and only the start time moves from
    // 90 to 91.
    const std::vector<Step> steps{
        {"the same dump", [] {}, true},
        {"a connection more", [&] {
             dumped.push_back({false, false, "127.0.0.1", 50000, "127.0.0.1", 8080, 503, me});
             proc.holds(400, 503, 9);
         }, false},
        {"the same again", [] {}, true},
        {"the holder renamed", [&] { proc.command(400, "server-2"); }, false},
        {"the holder ended, its child holds them", [&] {
             proc.process(900, me, 90, {501, 502, 503});
             proc.command(900, "server-2");
             proc.end(400);
         }, false},
        {"at rest", [] {}, true},
        {"the holder's pid taken by a new run of it", [&] {
             proc.process(900, me, 91, {501, 502, 503});
             proc.command(900, "server-2");
         }, false},
        {"at rest again", [] {}, true},
        {"every socket closed", [&] { dumped.clear(); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        const LocalSockets listing = listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo);
        EXPECT_EQ(listing.tcpAsBefore, step.asBefore) << step.what;
        // The flag, not the empty list, says that nothing changed. The last step also gives an
        // empty list, but with the flag unset, and then the sockets shown must really go.
        if (step.asBefore) {
            EXPECT_TRUE(listing.tcp.empty()) << step.what;
        }
        // Whole sockets are compared here, not just their ids, so a stale name or start time would
        // fail too. The second listing gets no memo and serves as the reference.
        EXPECT_EQ(shown.after(listing), listSockets(nullptr, me, std::nullopt, proc.root(), readTcp).tcp) << step.what;
    }
}

// A walk for what the memo lacks looks for that alone: it ends at the new
// socket's holder, however many sockets nobody of the user's holds are
// listed, and reads nothing for the sockets it knows.
TEST(SocketListingTest, TheOwnerMemoReadsDescriptorsOnlyForWhatItLacks) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(100, me, 10, {11});
    proc.process(200, me, 20, {21});
    proc.process(300, me, 30, {31});
    proc.process(400, me, 40, {41});
    SocketOwnerMemo memo;
    using Owners = std::map<std::uint32_t, ProcessToken>;
    // 99 is someone else's: the first walk reads every folder for it.
    EXPECT_EQ(memo.owners({11, 21, 31, 41, 99}, {}, me, proc.root()),
              (Owners{{11, {100, 10}}, {21, {200, 20}}, {31, {300, 30}}, {41, {400, 40}}}));
    // Four processes and four folders: because nobody holds 99, the first walk cannot stop early
    // at the last socket found.
    EXPECT_EQ(memo.foldersRead(), 4u);

    // Like the steps of the walk test, but with the paths of Unix sockets as a separate input and
    // the folders counted for this refresh alone.
    struct Step {
        const char* what;
        std::function<void()> change;
        SocketInodes inodes;
        std::map<std::uint32_t, std::string> paths;
        Owners owners;
        std::size_t folders;  // read by this refresh
    };
    // Folders are read in pid order until nothing is missing: 22 is found in the second folder, so
    // 100 and 200 make two, and 12 is found in the first. The connection 13 shares its path with
    // 12, which is held already, so it costs nothing and gets no owner of its own. At the end 300
    // and 400 are gone, and finding 41 means reading 100, 200 and 500, which makes three.
    const std::vector<Step> steps{
        {"nothing new", [] {}, {11, 21, 31, 41, 99}, {}, {{11, {100, 10}}, {21, {200, 20}}, {31, {300, 30}}, {41, {400, 40}}}, 0},
        {"a new socket of the second process", [&] { proc.holds(200, 22, 9); }, {11, 21, 22, 31, 41, 99}, {},
         {{11, {100, 10}}, {21, {200, 20}}, {22, {200, 20}}, {31, {300, 30}}, {41, {400, 40}}}, 2},
        {"a socket closed", [] {}, {11, 22, 31, 41, 99}, {}, {{11, {100, 10}}, {22, {200, 20}}, {31, {300, 30}}, {41, {400, 40}}}, 0},
        {"the third process ended with its socket", [&] { proc.end(300); }, {11, 22, 41, 99}, {},
         {{11, {100, 10}}, {22, {200, 20}}, {41, {400, 40}}}, 0},
        {"a new path held by the first process", [&] { proc.holds(100, 12, 9); }, {11, 22, 41, 99}, {{12, "/run/first"}},
         {{11, {100, 10}}, {12, {100, 10}}, {22, {200, 20}}, {41, {400, 40}}}, 1},
        {"a connection accepted at that path", [&] { proc.holds(100, 13, 10); }, {11, 22, 41, 99}, {{12, "/run/first"}, {13, "/run/first"}},
         {{11, {100, 10}}, {12, {100, 10}}, {22, {200, 20}}, {41, {400, 40}}}, 0},
        {"the last process's socket goes to its successor", [&] {
             proc.end(400);
             proc.process(500, me, 50, {41});
         }, {11, 22, 41, 99}, {{12, "/run/first"}}, {{11, {100, 10}}, {12, {100, 10}}, {22, {200, 20}}, {41, {500, 50}}}, 3},
    };
    for (const Step& step : steps) {
        // The memo counts folders over its whole life, so the total before the refresh is
        // subtracted from the one after.
        const std::size_t before = memo.foldersRead();
        step.change();
        EXPECT_EQ(memo.owners(step.inodes, step.paths, me, proc.root()), step.owners) << step.what;
        EXPECT_EQ(memo.foldersRead() - before, step.folders) << step.what;
        // The reference walk knows no paths, so the inodes of the Unix sockets are added to the
        // TCP ones before it looks.
        std::set<std::uint32_t> all(step.inodes.begin(), step.inodes.end());
        for (const auto& [inode, path] : step.paths) all.insert(inode);
        auto walked = findSocketOwners(all, me, proc.root());
        // Accepted connections at a held path are named by the path, not by a walk.
        if (step.paths.contains(13)) walked.erase(13);
        EXPECT_EQ(step.owners, walked) << step.what << ": what a whole walk finds";
    }
}

// Another user's connections come and go (a system service's, a daemon's):
// none of the user's processes made them, so no walk looks for them.
TEST(SocketListingTest, AnotherUsersNewSocketCostsTheListingNoWalk) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(400, me, 40, {501});
    proc.process(300, me + 1, 30, {777});
    std::filesystem::create_directories(proc.root() + "/net");
    std::ofstream(proc.root() + "/net/unix") << "Num       RefCount Protocol Flags    Type St Inode Path\n";
    // The last field is the uid of whoever made the socket. It lets the listing drop another
    // user's socket before the memo is asked about it.
    std::vector<TcpSocketEntry> dumped{{false, true, "0.0.0.0", 8080, "0.0.0.0", 0, 501, me}};
    const TcpSocketReader readTcp = [&] { return std::optional(dumped); };
    SocketOwnerMemo memo;
    EXPECT_EQ(idsOf(listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo).tcp),
              (std::vector<std::string>{"400:*:8080:listening"}));
    // Kept after the first listing, so that the next one can be shown to read no folder at all.
    const std::size_t read = memo.foldersRead();
    dumped.push_back({false, false, "10.0.0.2", 50003, "198.51.100.4", 443, 777, me + 1});
    EXPECT_EQ(idsOf(listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo).tcp),
              (std::vector<std::string>{"400:*:8080:listening"}));
    EXPECT_EQ(memo.walks(), 1);
    EXPECT_EQ(memo.foldersRead(), read);
    // The counterpart: the same kind of connection, but with the user's own uid. The memo lacks
    // 502, so this one has to cost a second walk, and the listing grows to two sockets while 777
    // stays out.
    dumped.push_back({false, false, "10.0.0.2", 50004, "198.51.100.4", 443, 502, me});
    proc.holds(400, 502, 9);
    EXPECT_EQ(listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo).tcp.size(), 2u)
        << "the user's own new socket is looked for";
    EXPECT_EQ(memo.walks(), 2);
}

TEST(SocketListingTest, TheOwnerWalkPassesOverKernelThreadsAndOtherUsersProcesses) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    // A kernel thread holds no descriptors; one made up holding some shows
    // that its folder is not read, even when the user is root.
    proc.kernelThread(2, 1, {11, 12});
    proc.process(300, me + 1, 30, {12, 13});  // lower, but someone else's
    proc.process(500, me, 50, {11, 12});
    proc.process(600, me, 60, {13, 14});
    proc.kernelThread(700, 70, {14, 15});
    using Owners = std::map<std::uint32_t, ProcessToken>;
    // 12 goes to 500 although the lower pid 300 holds it too, because 300 belongs to someone else.
    // 14 goes to 600 rather than to the kernel thread, and 15, which only that thread holds, gets
    // no owner.
    EXPECT_EQ(findSocketOwners({11, 12, 13, 14, 15}, me, proc.root()),
              (Owners{{11, {500, 50}}, {12, {500, 50}}, {13, {600, 60}}, {14, {600, 60}}}));
    // Asked for the other user, the same inode 12 belongs to 300, so the uid passed in decides and
    // not the user running the test.
    EXPECT_EQ(findSocketOwners({12, 13}, me + 1, proc.root()), (Owners{{12, {300, 30}}, {13, {300, 30}}}));
    EXPECT_TRUE(findSocketOwners({15}, 0, proc.root()).empty());
}

// The listing the memo gives equals a full walk's, and the memo walks only
// when that answer could change. Connections accepted at a path are new
// sockets at the same path, so they come and go at almost every listing.
TEST(SocketListingTest, TheOwnerMemoWalksForWhatTheListingCouldChangeOn) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(100, me, 10, {11, 12});  // the bus: its listener and one connection
    proc.process(200, me, 20, {21, 501});
    proc.process(300, me + 1, 30, {31});  // someone else's bus
    proc.process(400, me, 40, {41});
    proc.process(450, me, 45, {41});  // 400's child shares its socket
    for (auto [pid, name] : {std::pair{100, "dbus-daemon"}, {200, "agent"}, {400, "server"}, {450, "server"}})
        std::ofstream(proc.root() + "/" + std::to_string(pid) + "/comm") << name << "\n";
    // Inodes by path, with two sockets at /run/bus because an accepted connection carries the path
    // of its listener. Steps edit this map and the TCP list below, and the next listing picks both
    // up.
    std::map<std::uint32_t, std::string> unix{{11, "/run/bus"},     {12, "/run/bus"},        {21, "/run/agent"},
                                              {31, "/run/system"}, {41, "/run/server.sock"}};
    std::vector<std::uint32_t> tcp{501};
    // The Unix table is read from a file, so it has to be written again after each change to the
    // map. The TCP sockets need no file, as the reader below hands them over directly.
    auto writeTables = [&] {
        std::string table = "Num       RefCount Protocol Flags    Type St Inode Path\n";
        for (const auto& [inode, path] : unix)
            table += "0000000000000000: 00000002 00000000 00010000 0001 01 " + std::to_string(inode) + " " + path + "\n";
        std::filesystem::create_directories(proc.root() + "/net");
        std::ofstream(proc.root() + "/net/unix") << table;
    };
    const TcpSocketReader readTcp = [&] {
        std::vector<TcpSocketEntry> entries;
        for (std::uint32_t inode : tcp)
            entries.push_back({false, true, "127.0.0.1", static_cast<std::uint16_t>(inode), "0.0.0.0", 0, inode, me});
        return std::optional(entries);
    };
    using Holders = std::vector<std::tuple<std::string, std::string, std::int32_t>>;
    // Cuts the Unix sockets down to path, process name and pid, the three things a change of
    // holder can show in.
    auto holders = [](const LocalSockets& listing) {
        Holders all;
        for (const auto& socket : listing.unixSockets) all.emplace_back(socket.path, socket.process, socket.pid);
        return all;
    };
    SocketOwnerMemo memo;
    ShownSockets shown;
    // Makes one listing with the memo and one without, and expects them to agree. Only the first
    // counts as a refresh of the memo, so each call moves it one step closer to its next whole
    // walk.
    auto listBoth = [&](const char* what) {
        writeTables();
        const auto remembered = listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo);
        const auto walked = listSockets(nullptr, me, std::nullopt, proc.root(), readTcp);
        // The memo's listing may come back flagged as before with no TCP sockets, so it goes
        // through the shown ones before the ids are compared.
        EXPECT_EQ(idsOf(shown.after(remembered)), idsOf(walked.tcp)) << what;
        EXPECT_EQ(holders(remembered), holders(walked)) << what;
        return holders(remembered);
    };
    // /run/system is missing because only the other user holds it, /run/bus appears once for its
    // two sockets, and /run/server.sock goes to 400 rather than its child 450.
    EXPECT_EQ(listBoth("the first listing"), (Holders{{"/run/agent", "agent", 200},
                                                      {"/run/bus", "dbus-daemon", 100},
                                                      {"/run/server.sock", "server", 400}}));
    EXPECT_EQ(memo.walks(), 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        int walks;
    };
    // The first four steps change sockets but not who holds a path, so the total stays at 1. A
    // path or TCP socket not seen before costs a walk, and so does a holder that ended, even when
    // the path itself is known. Pid 100 comes back with start time 11 instead of 10, which is all
    // that tells the new process from the old.
    const std::vector<Step> steps{
        {"nothing changed", [] {}, 1},
        {"a connection accepted at a held path", [&] { proc.holds(100, 13, 9), unix[13] = "/run/bus"; }, 1},
        {"a connection closed", [&] { unix.erase(12); }, 1},
        {"a connection at a path nobody of the user's holds", [&] { proc.holds(300, 32, 9), unix[32] = "/run/system"; },
         1},
        {"a path not looked for", [&] { proc.holds(200, 22, 9), unix[22] = "/run/agent.2"; }, 2},
        {"a TCP socket not looked for", [&] { proc.holds(100, 502, 10), tcp.push_back(502); }, 3},
        {"a path's holder ended while its child holds the socket", [&] { proc.end(400); }, 4},
        {"a holder restarted at its path", [&] {
             proc.end(450);
             proc.process(460, me, 46, {42});
             std::ofstream(proc.root() + "/460/comm") << "server\n";
             // The restarted server has a new inode at the old path, so 41 must leave the table as
             // 42 enters it. The path stays the same, and the walk comes from the end of its
             // holder.
             unix.erase(41);
             unix[42] = "/run/server.sock";
         }, 5},
        {"a holder's pid reused", [&] {
             proc.process(100, me, 11, {11, 13, 502});
             std::ofstream(proc.root() + "/100/comm") << "dbus-daemon\n";
         }, 6},
        {"a TCP socket's owner ended", [&] { proc.end(200); }, 7},
    };
    for (const Step& step : steps) {
        step.change();
        listBoth(step.what);
        EXPECT_EQ(memo.walks(), step.walks) << step.what;
    }
    // With 200 gone, both agent paths have no holder left and drop out, which leaves the bus and
    // the restarted server.
    EXPECT_EQ(listBoth("the end"), (Holders{{"/run/bus", "dbus-daemon", 100}, {"/run/server.sock", "server", 460}}));

    // Up to the next whole walk, counted from the first listing ("the end" was its 11th refresh).
    for (int refresh = static_cast<int>(steps.size()) + 2; refresh <= SocketOwnerMemo::kRewalkEvery; ++refresh)
        listBoth("up to a whole walk");
    // Seven walks up to the last step and one more at the limit, so the count to the next whole
    // walk starts afresh from here.
    EXPECT_EQ(memo.walks(), 8);

    // A lower pid that takes over a path shows by the periodic walk.
    proc.process(50, me, 5, {14});
    std::ofstream(proc.root() + "/50/comm") << "broker\n";
    unix[14] = "/run/bus";
    // Written by hand because the loop below calls the listing directly. listBoth would not do
    // there: until the periodic walk the memo still names pid 100, while a listing without it
    // would already find 50.
    writeTables();
    for (int refresh = 1; refresh < SocketOwnerMemo::kRewalkEvery; ++refresh)
        EXPECT_EQ(holders(listSockets(nullptr, me, std::nullopt, proc.root(), readTcp, &memo)).front(),
                  (std::tuple<std::string, std::string, std::int32_t>{"/run/bus", "dbus-daemon", 100}))
            << refresh;
    // This is the refresh that reaches the limit again. Both listings now name 50, the lower pid,
    // and listBoth can compare them once more.
    EXPECT_EQ(listBoth("the periodic walk").front(),
              (std::tuple<std::string, std::string, std::int32_t>{"/run/bus", "broker", 50}));
    EXPECT_EQ(memo.walks(), 9);
}

TEST(SocketListingTest, TheHelperListingStandsForTheTcpTablesOnlyWhenItHasTwoSections) {
    SocketTables tables;
    const std::string separator(helperSectionSeparator());
    const auto helped = listSockets(nullptr, ::getuid(),
                                    lines({"p9", "f1", "n*:80"}) + separator.substr(1) +
                                        lines({"p9", "f2", "n1.1.1.1:80->2.2.2.2:9"}),
                                    tables.proc.root(), refused);
    // Pid 9 has no folder in the fake /proc, yet both sockets are listed, so the helper's word is
    // taken for the owner. None of the fixture's own TCP sockets may be mixed in.
    EXPECT_EQ(idsOf(helped.tcp),
              (std::vector<std::string>{"9:*:80:listening", "9:1.1.1.1:80->2.2.2.2:9:established"}));
    EXPECT_EQ(helped.unixSockets.size(), 1u) << "the Unix sockets still come from the table";
    // A bare separator is a full answer with nothing in it. It must give an empty list, not fall
    // back to the tables, which hold six sockets of the user.
    EXPECT_TRUE(listSockets(nullptr, ::getuid(), separator, tables.proc.root(), refused).tcp.empty()) << "two empty sections";

    // Two separators make three sections, which is not the form expected, so the helper's text is
    // set aside and the listing is made as if there were none.
    const auto fallback = listSockets(nullptr, ::getuid(), "a" + separator + "b" + separator + "c", tables.proc.root(), refused);
    const auto own = listSockets(nullptr, ::getuid(), std::nullopt, tables.proc.root(), refused);
    EXPECT_EQ(idsOf(fallback.tcp), idsOf(own.tcp));
    // Pins the number as well, since two empty listings would also have been equal.
    EXPECT_EQ(own.tcp.size(), 6u);
}

}  // namespace
}  // namespace socketListingTest
}  // namespace vantry
