/*
 * Checks the netlink requests that ask about TCP sockets and the reading of the answers, mostly
 * without a kernel. Answers are strung together with Datagram's chained calls and handed to
 * readDiagMessages or readDiagLookupReplies along with the expected sequence number; the results
 * land in a DiagDump or a vector that the test owns. Requests are copied back into the kernel's
 * own structs and compared field by field. One test uses real sockets instead: it takes a dump
 * while a connection lives, moves data, closes both ends and polls for the destroy notices,
 * matching the two by cookie.
 */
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
namespace socketDiagTest {
namespace {

using namespace std::chrono_literals;

using test::Datagram;
using test::kFullInfo;
using test::kBeforeSent;

TEST(SocketDiagTest, ReadsSocketsAndTheirCountsUntilTheDumpIsDone) {
    Datagram datagram;
    // The last three numbers are bytes received, sent and acknowledged: 700 went out but 600 were
    // acknowledged, so 600 is the count expected below.
    datagram.socket(7, 0x1122334455667788ull, 4242, 1000, kFullInfo, 5000, 700, 600)
        .socket(6, 99, 1, 1, kFullInfo, 1, 1, 1)  // an earlier dump's leftover
        .socket(7, 5, 77, 1000, kBeforeSent, 300, 999, 250)
        .socket(7, 6, 78, 1000, 0, 0, 0, 0)
        .done(7);
    DiagDump dump;
    ASSERT_TRUE(readDiagMessages(datagram.bytes.data(), datagram.bytes.size(), 7, dump));
    EXPECT_TRUE(dump.complete);
    // Four socket messages went in. The one with sequence 6 is passed over, so index 1 is the
    // record with cookie 5 and index 2 the one with cookie 6.
    ASSERT_EQ(dump.sockets.size(), 3u);
    const DiagSocket& first = dump.sockets[0];
    EXPECT_EQ(first.cookie, 0x1122334455667788ull);
    EXPECT_EQ(first.inode, 4242u);
    EXPECT_EQ(first.uid, 1000u);
    EXPECT_EQ(first.family, SocketFamily::inet6);
    EXPECT_EQ(first.received, 5000u);
    EXPECT_EQ(first.sent, 600u) << "what the peer acknowledged, not what went out";
    EXPECT_EQ(dump.sockets[1].sent, 250u) << "an older kernel's tcp_info: bytes acked stand in";
    EXPECT_EQ(dump.sockets[1].received, 300u);
    // The counts are optionals: a socket without tcp_info has them empty, which is not the same as
    // zero bytes.
    EXPECT_FALSE(dump.sockets[2].received) << "no tcp_info, no counts";
    EXPECT_FALSE(dump.sockets[2].sent);
    // A shorter tcp_info, or none, is a normal answer and is not reported as a short length.
    EXPECT_TRUE(dump.shortLengths.empty());
}

TEST(SocketDiagTest, DestroyNoticesAreReadWithoutASequenceOrAnEnd) {
    Datagram notices;
    notices.socket(0, 41, 0, 1000, kFullInfo, 100001, 0, 0, 0).socket(0, 42, 0, 1000, kFullInfo, 1, 100000, 100000, 0);
    DiagDump dump;
    // With std::nullopt no sequence is compared. False means only that no end of a dump was met;
    // both notices have still been read.
    EXPECT_FALSE(readDiagMessages(notices.bytes.data(), notices.bytes.size(), std::nullopt, dump));
    ASSERT_EQ(dump.sockets.size(), 2u);
    EXPECT_EQ(dump.sockets[0].received, 100001u);
    EXPECT_EQ(dump.sockets[1].sent, 100000u);
}

// The kernel announces a closed socket's final counts to a listener of the
// destroy groups, which needs no privilege.
TEST(SocketDiagTest, AClosedLoopbackConnectionIsAnnouncedWithItsFinalCounts) {
    // Opened before the connection closes, because netlink does not keep multicast notices for a
    // listener that joins later.
    auto diag = SocketDiag::open();
    ASSERT_NE(diag, nullptr);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // The address was bound with port 0, so the kernel chose a free one; it is written back here
    // for connect to use.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The listen backlog completes the handshake, so one thread can connect first and accept
    // afterwards.
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const int server = ::accept(listener, nullptr, nullptr);
    // Its cookie, from a dump while it lives.
    const auto live = diag->dump(SocketFamily::inet, std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    const std::vector<char> block(70000, 'x');
    // Nothing reads until this blocking write returns, so the block has to fit in the buffers of
    // the two sockets.
    ASSERT_EQ(::write(client, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    std::vector<char> buffer(block.size());
    std::size_t got = 0;
    // A read may return only part of the block. All of it is taken before the closes, since
    // closing a socket with unread data resets the connection instead of ending it in order.
    while (got < block.size()) {
        const ssize_t n = ::read(server, buffer.data() + got, buffer.size() - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    ::close(client);
    ::close(server);
    ::close(listener);
    std::optional<std::uint64_t> sent;
    // Notices arrive some time after the close, so this waits up to 100 times 20 ms, about two
    // seconds, and stops at the first match.
    for (int attempt = 0; attempt < 100 && !sent; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const DiagSocket& socket : diag->destroyed().sockets) {
            const bool known = std::any_of(live.sockets.begin(), live.sockets.end(),
                                           [&](const DiagSocket& seen) { return seen.cookie == socket.cookie; });
            // Both ends of the connection are in the earlier dump, but only the client sent
            // anything, so the size picks it out. Accepting more than the block lets a count that
            // wrongly includes the SYN or FIN through to fail the exact comparison below.
            if (known && socket.sent && *socket.sent >= block.size()) sent = socket.sent;
        }
    }
    EXPECT_EQ(sent, block.size());
}

TEST(SocketDiagTest, HowADumpEnds) {
    struct Case {
        const char* name;
        Datagram datagram;
        // What the reader returns: whether this dump is over, however it ended. The next field is
        // whether its sockets can be taken as the whole table; an error or an interruption ends a
        // dump without that, and the sockets read so far are kept.
        bool ended;
        bool complete;
        std::size_t sockets;
    };
    std::vector<Case> cases;
    cases.push_back({"more to come", Datagram().socket(3, 1, 1, 0, kFullInfo, 1, 1, 1), false, false, 1});
    cases.push_back({"error", Datagram().socket(3, 1, 1, 0, kFullInfo, 1, 1, 1).error(3), true, false, 1});
    // The kernel sets NLM_F_DUMP_INTR when its tables changed during the dump. Here the flag is on
    // the socket message, so it has to be remembered until the done message comes.
    cases.push_back({"interrupted",
                     Datagram().socket(3, 1, 1, 0, kFullInfo, 1, 1, 1, NLM_F_MULTI | NLM_F_DUMP_INTR).done(3),
                     true, false, 1});
    cases.push_back({"another dump's done", Datagram().done(2), false, false, 0});
    for (Case& c : cases) {
        DiagDump dump;
        EXPECT_EQ(readDiagMessages(c.datagram.bytes.data(), c.datagram.bytes.size(), 3, dump), c.ended) << c.name;
        EXPECT_EQ(dump.complete, c.complete) << c.name;
        EXPECT_EQ(dump.sockets.size(), c.sockets) << c.name;
    }
}

TEST(SocketDiagTest, ShortMessagesAndAttributesAreSkippedWithTheirLengths) {
    // A socket message too short for its record, then a good one.
    Datagram shortRecord;
    {
        // The stated length is 16 + 8 = 24 bytes, while a header with a full inet_diag_msg takes
        // 88. It is a multiple of four, so the next message follows without padding.
        nlmsghdr header{sizeof(nlmsghdr) + 8, SOCK_DIAG_BY_FAMILY, NLM_F_MULTI, 4, 0};
        const auto* from = reinterpret_cast<const std::uint8_t*>(&header);
        shortRecord.bytes.insert(shortRecord.bytes.end(), from, from + sizeof(header));
        shortRecord.bytes.resize(shortRecord.bytes.size() + 8);
    }
    shortRecord.socket(4, 2, 2, 0, kFullInfo, 10, 20, 20).done(4);
    DiagDump dump;
    EXPECT_TRUE(readDiagMessages(shortRecord.bytes.data(), shortRecord.bytes.size(), 4, dump));
    ASSERT_EQ(dump.sockets.size(), 1u);
    EXPECT_EQ(dump.sockets[0].received, 10u);
    // The length noted is that of the whole message, header included: 24.
    EXPECT_EQ(dump.shortLengths, std::vector<std::size_t>{sizeof(nlmsghdr) + 8});

    // An attribute claiming more than its message holds: the socket stays, without counts.
    Datagram badAttribute;
    badAttribute.socket(4, 3, 3, 0, kFullInfo, 10, 20, 20);
    // The first attribute starts right after the fixed record, and its first two bytes are its
    // length, so the copy below changes nothing else.
    const std::size_t attributeAt = sizeof(nlmsghdr) + sizeof(inet_diag_msg);
    const std::uint16_t claimed = 4000;
    std::memcpy(badAttribute.bytes.data() + attributeAt, &claimed, sizeof(claimed));
    DiagDump second;
    readDiagMessages(badAttribute.bytes.data(), badAttribute.bytes.size(), 4, second);
    ASSERT_EQ(second.sockets.size(), 1u);
    EXPECT_FALSE(second.sockets[0].received);
    EXPECT_EQ(second.shortLengths, std::vector<std::size_t>{claimed});

    // A header that runs past the datagram drops the rest of it.
    Datagram cut;
    cut.truncatedHeader(9000);
    DiagDump third;
    EXPECT_FALSE(readDiagMessages(cut.bytes.data(), cut.bytes.size(), 1, third));
    EXPECT_EQ(third.shortLengths, std::vector<std::size_t>{9000});
}

TEST(SocketDiagTest, TheOneRequestForBothFamiliesAsksForTheSameStatesAndInfo) {
    const auto bytes = diagDumpBothRequest(23);
    ASSERT_EQ(bytes.size(), sizeof(nlmsghdr) + sizeof(inet_diag_req));
    nlmsghdr header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(header.nlmsg_type, TCPDIAG_GETSOCK);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST | NLM_F_DUMP);
    EXPECT_EQ(header.nlmsg_seq, 23u);
    inet_diag_req request;
    std::memcpy(&request, bytes.data() + sizeof(header), sizeof(request));
    // Extension n is asked for with bit n - 1; INET_DIAG_INFO is 2, so the value is 2.
    EXPECT_EQ(request.idiag_ext, 1u << (INET_DIAG_INFO - 1));
    // Bit n of the mask stands for TCP state n. The next line checks the states left out:
    // time-wait (6), listen (10) and new-syn-recv (12).
    for (std::uint32_t state : {1u, 2u, 4u, 5u, 7u, 8u, 9u, 11u}) EXPECT_TRUE(request.idiag_states & (1u << state)) << state;
    for (std::uint32_t state : {6u, 10u, 12u}) EXPECT_FALSE(request.idiag_states & (1u << state)) << state;
}

TEST(SocketDiagTest, TheRequestAsksForTcpInfoOfEveryStateButListenTimeWaitAndNewSynRecv) {
    const auto bytes = diagDumpRequest(SocketFamily::inet6, 17);
    ASSERT_EQ(bytes.size(), sizeof(nlmsghdr) + sizeof(inet_diag_req_v2));
    nlmsghdr header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(header.nlmsg_type, SOCK_DIAG_BY_FAMILY);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST | NLM_F_DUMP);
    EXPECT_EQ(header.nlmsg_seq, 17u);
    inet_diag_req_v2 request;
    std::memcpy(&request, bytes.data() + sizeof(header), sizeof(request));
    EXPECT_EQ(request.sdiag_family, AF_INET6);
    EXPECT_EQ(request.sdiag_protocol, IPPROTO_TCP);
    EXPECT_EQ(request.idiag_ext, 1u << (INET_DIAG_INFO - 1));
    for (std::uint32_t state : {1u, 2u, 4u, 5u, 7u, 8u, 9u, 11u}) EXPECT_TRUE(request.idiag_states & (1u << state)) << state;
    for (std::uint32_t state : {6u, 10u, 12u}) EXPECT_FALSE(request.idiag_states & (1u << state)) << state;
}

TEST(SocketDiagTest, EachLookupAsksForOneSocketByItsFamilyAndId) {
    DiagSocket four;
    four.family = SocketFamily::inet;
    // Bytes 0 and 47 are the two ends of the 48-byte id, so a copy that loses either end fails the
    // comparison below.
    four.id[0] = 0x1f;
    four.id[47] = 0xaa;
    DiagSocket six;
    six.family = SocketFamily::inet6;
    six.id[20] = 0x55;
    const auto bytes = diagLookupRequests({four, six}, 41);
    // Mirrors the wire layout: 16 bytes of header and 56 of request, so the second message starts
    // at byte 72 with no gap.
    struct Message {
        nlmsghdr header;
        inet_diag_req_v2 request;
    };
    ASSERT_EQ(bytes.size(), 2 * sizeof(Message));
    for (std::size_t i = 0; i < 2; ++i) {
        Message message;
        std::memcpy(&message, bytes.data() + i * sizeof(Message), sizeof(message));
        EXPECT_EQ(message.header.nlmsg_len, sizeof(Message));
        EXPECT_EQ(message.header.nlmsg_type, SOCK_DIAG_BY_FAMILY);
        EXPECT_EQ(message.header.nlmsg_flags, NLM_F_REQUEST) << "not a dump";
        // Sequences count up from the first, 41 then 42. Lookup replies are matched to their
        // sockets by this offset.
        EXPECT_EQ(message.header.nlmsg_seq, 41 + i);
        EXPECT_EQ(message.request.sdiag_family, i == 0 ? AF_INET : AF_INET6);
        EXPECT_EQ(message.request.sdiag_protocol, IPPROTO_TCP);
        EXPECT_EQ(message.request.idiag_ext, 1u << (INET_DIAG_INFO - 1));
        EXPECT_EQ(std::memcmp(&message.request.id, (i == 0 ? four : six).id.data(), sizeof(message.request.id)), 0);
    }
}

TEST(SocketDiagTest, LookupRepliesAreReadBySequence) {
    Datagram datagram;
    datagram.socket(11, 77, 5, 1000, kFullInfo, 900, 90, 90, 0)
        .error(12, ENOENT)
        .error(13, ESTALE)
        .error(14, EPERM)
        .error(9, ENOENT)  // not ours: an earlier reading's
        .error(10, ENOENT, 2);  // too short to say which error
    // Six slots from sequence 10 cover 10 to 15, and a reply goes to slot sequence - 10 whatever
    // its place in the datagram: 10 comes last here and fills slot 0. Sequence 9 falls outside and
    // is ignored.
    std::vector<DiagLookupReply> replies(6);
    std::vector<std::size_t> shortLengths;
    readDiagLookupReplies(datagram.bytes.data(), datagram.bytes.size(), 10, replies, shortLengths);
    using Kind = DiagLookupReply::Kind;
    EXPECT_EQ(replies[0].kind, Kind::refused) << "an answer that cannot be read";
    ASSERT_EQ(replies[1].kind, Kind::found);
    EXPECT_EQ(replies[1].socket.cookie, 77u);
    EXPECT_EQ(replies[1].socket.received, 900u);
    EXPECT_EQ(replies[2].kind, Kind::gone) << "no such socket";
    EXPECT_EQ(replies[3].kind, Kind::gone) << "another cookie at its addresses";
    // EPERM says nothing about whether the socket still exists, so it must not count as gone.
    EXPECT_EQ(replies[4].kind, Kind::refused);
    EXPECT_EQ(replies[5].kind, Kind::pending) << "no reply to sequence 15 yet";
    // Sixteen bytes of header and two of payload make 18, too few for the four-byte error code.
    EXPECT_EQ(shortLengths, std::vector<std::size_t>{sizeof(nlmsghdr) + 2});

    // One slot from sequence 9 takes only the reply that was ignored above.
    std::vector<DiagLookupReply> later(1);
    readDiagLookupReplies(datagram.bytes.data(), datagram.bytes.size(), 9, later, shortLengths);
    EXPECT_EQ(later[0].kind, Kind::gone) << "the same bytes read for the reading they belong to";
}

}  // namespace
}  // namespace socketDiagTest
}  // namespace vantry
