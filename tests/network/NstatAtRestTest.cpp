#include "network/NstatNetworkSource.h"

#include "network/NetworkFixtures.h"
#include "support/FakeSocketKernel.h"
#include "support/LoopbackPair.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

// The traffic source when many idle sockets are open: they move no
// segment, so the readings ask the kernel nothing, and what changes still
// shows.
namespace vantry {
namespace nstatAtRestTest {
namespace {

using test::FakeSocketKernel;
using test::kernelSocket;

constexpr std::uint32_t kUser = 1000;
constexpr std::uint8_t kEstablished = 1;

struct KernelHarness : test::KernelHarness {
    KernelHarness() : test::KernelHarness(kUser) {}
};

// Idle sockets move no segment: however many there are, the readings after
// two whole ones ask the kernel nothing, and the page still sees a segment,
// a holder that ended and a new socket.
TEST(NstatAtRestTest, WhileNotASegmentMovesTheLastReadingsStandHoweverManySocketsAreKnown) {
    KernelHarness harness;
    FakeSocketKernel& kernel = *harness.kernel;
    const std::uint64_t count = SocketDumping::kLookupLimit * 4;
    std::vector<std::uint32_t> inodes;
    for (std::uint64_t i = 1; i <= count; ++i) {
        kernel.sockets.push_back(kernelSocket(i, static_cast<std::uint32_t>(100 + i), kUser, kEstablished, 10, 1));
        inodes.push_back(static_cast<std::uint32_t>(100 + i));
    }
    harness.proc.process(4200, kUser, 900, inodes);
    harness.proc.tcpCounters(5, 3, count, 7000);
    const ByteCounts idle{10 * count, count};
    for (int reading = 1; reading <= 2; ++reading) {
        EXPECT_EQ(harness.source->snapshot().at(4200), idle);
        EXPECT_EQ(kernel.calls.dumps, reading);
    }
    for (int reading = 0; reading < 4; ++reading) EXPECT_EQ(harness.source->snapshot().at(4200), idle);
    EXPECT_EQ(kernel.calls.dumps, 2) << "nothing moved: nothing asked";
    EXPECT_EQ(kernel.calls.lookups, 0);

    // A segment: read again at once, twice, then still again.
    kernel.find(7)->received = 510;
    harness.proc.tcpCounters(5, 3, count, 7001);
    const ByteCounts moved{idle.rx + 500, idle.tx};
    for (int reading = 0; reading < 4; ++reading) EXPECT_EQ(harness.source->snapshot().at(4200), moved);
    EXPECT_EQ(kernel.calls.dumps, 4);

    // The holder ends and a child it forked keeps the sockets: no segment
    // moves, and the child is named (256 sockets a reading).
    harness.proc.process(4300, kUser, 950, inodes);
    harness.proc.end(4200);
    for (int reading = 0; reading < 2; ++reading) harness.source->snapshot();
    EXPECT_EQ(harness.source->snapshot(), (std::map<std::int32_t, ByteCounts>{{4300, moved}}));
    EXPECT_EQ(kernel.calls.dumps, 4);

    // A new connection opens: it shows at the next reading.
    kernel.sockets.push_back(kernelSocket(count + 1, 99, kUser, kEstablished, 40, 4));
    harness.proc.holds(4300, 99, 9000);
    harness.proc.tcpCounters(6, 3, count + 1, 7006);
    EXPECT_EQ(harness.source->snapshot().at(4300), (ByteCounts{moved.rx + 40, moved.tx + 4}));
    EXPECT_EQ(kernel.calls.dumps, 5);
}

// Against the kernel: idle connections, more than lookups are made for,
// move no segment, so the readings after two dumps ask nothing; bytes
// carried on one of them show at the next reading.
TEST(NstatAtRestTest, InANamespaceOfIdleConnectionsTheReadingsAskNothingUntilBytesMove) {
    const bool ran = test::inPrivateNetwork([] {
        auto live = test::LiveKernelSource::open();
        ASSERT_NE(live.source, nullptr);
        const auto calls = live.calls;
        const auto mine = [&] { return live.mine(); };
        std::vector<std::unique_ptr<test::LoopbackPair>> pairs;
        for (std::size_t i = 0; i < SocketDumping::kLookupLimit; ++i) {
            pairs.push_back(std::make_unique<test::LoopbackPair>());
            ASSERT_GE(pairs.back()->server, 0);
        }
        ASSERT_TRUE(pairs.front()->carry(1000));
        // A delayed acknowledgement comes within 200 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const ByteCounts opened = mine();
        EXPECT_GE(opened.tx, 1000u);
        EXPECT_EQ(mine(), opened);
        EXPECT_EQ(calls->dumps, 2);
        for (int reading = 0; reading < 3; ++reading) EXPECT_EQ(mine(), opened);
        EXPECT_EQ(calls->dumps, 2) << "idle: nothing asked";
        EXPECT_EQ(calls->lookups, 0);

        ASSERT_TRUE(pairs.back()->carry(70'000));
        const ByteCounts carried = mine();
        EXPECT_GE(carried.tx, opened.tx + 70'000);
        EXPECT_GE(carried.rx, opened.rx + 70'000);
        EXPECT_EQ(calls->dumps, 3);
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
}

}  // namespace
}  // namespace nstatAtRestTest
}  // namespace vantry
