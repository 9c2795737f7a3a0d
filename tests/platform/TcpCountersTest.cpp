#include "platform/TcpCounters.h"

#include "support/LoopbackPair.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace tcpCountersTest {
namespace {

// Recorded from this machine's /proc/net/snmp (Ip and Icmp lines shortened).
constexpr std::string_view kRecorded =
    "Ip: Forwarding DefaultTTL InReceives\n"
    "Ip: 1 64 50934\n"
    "Icmp: InMsgs InErrors\n"
    "Icmp: 12 0\n"
    "Tcp: RtoAlgorithm RtoMin RtoMax MaxConn ActiveOpens PassiveOpens AttemptFails EstabResets CurrEstab InSegs "
    "OutSegs RetransSegs InErrs OutRsts InCsumErrors\n"
    "Tcp: 1 200 120000 -1 1312 1178 49 126 3 24792 21003 5 0 239 0\n"
    "Udp: InDatagrams NoPorts InErrors OutDatagrams\n"
    "Udp: 77 1 0 80\n";

TEST(TcpCountersTest, TheCountersReadFromTheTcpLinesByName) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<TcpCounters> expected;
    };
    const std::string recorded(kRecorded);
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = recorded;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"recorded", recorded, TcpCounters{1312, 1178, 3, 24792 + 21003}},
        {"columns in another order", "Tcp: CurrEstab PassiveOpens ActiveOpens\nTcp: 4 5 6\n", TcpCounters{6, 5, 4}},
        {"no OutSegs", replaced("OutSegs", "Sent"), TcpCounters{1312, 1178, 3}},
        {"no value line", "Tcp: ActiveOpens PassiveOpens CurrEstab\n", std::nullopt},
        {"a value missing", replaced(" 126 3 24792", " 126 24792"), std::nullopt},
        {"not a number", replaced(" 1312 ", " 13x2 "), std::nullopt},
        {"no CurrEstab", replaced("CurrEstab", "Established"), std::nullopt},
        {"no Tcp lines", "Udp: InDatagrams\nUdp: 77\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(parseTcpCounters(test.text), test.expected) << test.name;
}

TEST(TcpCountersTest, TheReaderKeepsItsFileAndSeesEachChange) {
    test::TempFolder proc;
    TcpCountersReader reader(proc.path());
    EXPECT_EQ(reader.read(), std::nullopt) << "no file yet";
    proc.write("net/snmp", std::string(kRecorded));
    EXPECT_EQ(reader.read(), (TcpCounters{1312, 1178, 3, 24792 + 21003}));
    proc.write("net/snmp", "Tcp: ActiveOpens PassiveOpens CurrEstab\nTcp: 1313 1178 4\n");
    EXPECT_EQ(reader.read(), (TcpCounters{1313, 1178, 4}));
}

TEST(TcpCountersTest, TheNamespaceStandsStillAfterTwoWholeReadingsAtCountersThatDidNotMove) {
    const TcpCounters still{5, 5, 2, 900};
    const auto moved = [&](auto change) {
        TcpCounters counters = still;
        change(counters);
        return counters;
    };
    const TcpCounters segment = moved([](TcpCounters& c) { c.segments = 901; });
    const TcpCounters opened = moved([](TcpCounters& c) { ++c.activeOpens; });
    const TcpCounters unknown = moved([](TcpCounters& c) { c.segments.reset(); });
    EXPECT_TRUE(sameOpens(segment, still));
    EXPECT_FALSE(sameOpens(opened, still));
    EXPECT_FALSE(sameOpens(still, std::nullopt));
    EXPECT_TRUE(nothingMoved(still, still));
    EXPECT_FALSE(nothingMoved(segment, still));
    EXPECT_FALSE(nothingMoved(unknown, unknown)) << "without segments nothing tells";

    TcpStandstill standstill;
    EXPECT_FALSE(standstill.holds(still));
    standstill.readWhole(still);
    EXPECT_FALSE(standstill.holds(still)) << "a reading may have come between a segment and what it did";
    standstill.readWhole(still);
    EXPECT_TRUE(standstill.holds(still));
    for (const TcpCounters& now : {segment, opened, unknown}) EXPECT_FALSE(standstill.holds(now));
    EXPECT_FALSE(standstill.holds(std::nullopt));
    standstill.readWhole(segment);
    standstill.readWhole(segment);
    EXPECT_TRUE(standstill.holds(segment));
    standstill.readCut();
    EXPECT_FALSE(standstill.holds(segment));
    standstill.readWhole(segment);
    EXPECT_FALSE(standstill.holds(segment)) << "a cut reading counts as none";
    for (int reading = 0; reading < 3; ++reading) standstill.readWhole(unknown);
    EXPECT_FALSE(standstill.holds(unknown));
}

// What the standstill rests on: a byte carried, or a close, moves the segments.
TEST(TcpCountersTest, BytesCarriedAndACloseMoveTheSegments) {
    TcpCountersReader reader;
    auto pair = std::make_unique<test::LoopbackPair>();
    ASSERT_GE(pair->server, 0);
    const auto opened = reader.read();
    ASSERT_TRUE(opened && opened->segments) << "every Linux kernel counts InSegs and OutSegs";
    ASSERT_TRUE(pair->carry(1));
    const auto carried = reader.read();
    ASSERT_TRUE(carried && carried->segments);
    EXPECT_NE(*carried->segments, *opened->segments);
    pair.reset();
    const auto closed = reader.read();
    ASSERT_TRUE(closed && closed->segments);
    EXPECT_NE(*closed->segments, *carried->segments);
}

// What the gate rests on: a connection raises the opens of both its ends.
TEST(TcpCountersTest, ALoopbackConnectionRaisesBothOpensOfThisNamespace) {
    TcpCountersReader reader;
    const auto before = reader.read();
    ASSERT_TRUE(before) << "every Linux kernel has /proc/net/snmp";
    auto pair = std::make_unique<test::LoopbackPair>();
    ASSERT_GE(pair->server, 0);
    const auto after = reader.read();
    pair.reset();
    ASSERT_TRUE(after);
    EXPECT_GT(after->activeOpens, before->activeOpens);
    EXPECT_GT(after->passiveOpens, before->passiveOpens);
}

}  // namespace
}  // namespace tcpCountersTest
}  // namespace vantry
