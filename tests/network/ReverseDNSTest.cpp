/*
 * Drives a reverse-DNS resolver with a scripted lookup, so that sharing, caching, lane width and
 * shutdown can be checked without a name server; one test asks the system's own lookup instead.
 * The scripted lookup counts its calls per address and the highest number running together, and
 * the tests hold those counts against the answers. Its names and delay are read without a lock, so
 * a test sets them before lookups start or after the last one has answered. Where expiry matters
 * the clock is a plain variable, so minutes pass without waiting.
 */
#include "network/ReverseDNS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace vantry {
namespace reverseDNSTest {
namespace {

using namespace std::chrono_literals;

// A lookup that counts its calls and answers from a table ("" for no name).
struct CountingLookup {
    std::map<std::string, std::string> names;
    std::mutex mutex;
    std::map<std::string, int> calls;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::chrono::milliseconds delay{0};

    ReverseDNS::Lookup function() {
        // The returned function keeps a pointer to this object, which must therefore outlive every
        // lookup, even one still running after its resolver is gone.
        return [this](const std::string& address) {
            const int now = ++running;
            int seen = mostAtOnce.load();
            // A failed exchange loads the current peak into seen, so the loop ends once this count
            // is stored or a higher one is there. With now at 3 and seen at 2, another thread
            // storing 4 first makes seen 4 and nothing is written.
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            {
                std::lock_guard lock(mutex);
                ++calls[address];
            }
            std::this_thread::sleep_for(delay);
            --running;
            const auto found = names.find(address);
            return found == names.end() ? std::string() : found->second;
        };
    }
    int callsFor(const std::string& address) {
        std::lock_guard lock(mutex);
        // An address not asked for yet is inserted here with 0, so even this read changes the map
        // and needs the lock.
        return calls[address];
    }
};

TEST(ReverseDNSTest, OneLookupPerAddressEvenWhenAskedRepeatedlyOrByTwoBatchesAtOnce) {
    CountingLookup lookup;
    lookup.names = {{"192.0.2.1", "one.example"}};
    lookup.delay = 50ms;
    ReverseDNS resolver(4, lookup.function());
    auto first = std::async(std::launch::async, [&] { return resolver.resolveNow({"192.0.2.1", "192.0.2.1", "192.0.2.1"}); });
    auto second = std::async(std::launch::async, [&] { return resolver.resolveNow({"192.0.2.1"}); });
    const ReverseDNS::Names expected{{"192.0.2.1", "one.example"}};
    EXPECT_EQ(first.get(), expected);
    EXPECT_EQ(second.get(), expected);
    EXPECT_EQ(lookup.callsFor("192.0.2.1"), 1);
    EXPECT_EQ(resolver.resolveNow({"192.0.2.1"}), expected) << "from the cache";
    EXPECT_EQ(lookup.callsFor("192.0.2.1"), 1);
}

TEST(ReverseDNSTest, AnAddressWithoutANameIsLeftOutAndAskedAgainOnlyAfterTenMinutes) {
    CountingLookup lookup;
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    ReverseDNS resolver(2, lookup.function(), [&] { return now; });
    EXPECT_TRUE(resolver.resolveNow({"198.51.100.4"}).empty());
    // Nine minutes stay inside the ten; the two added further down make eleven, and the address is
    // looked up again.
    now += 9min;
    bool answeredAtOnce = false;
    resolver.resolve({"198.51.100.4"}, [&](ReverseDNS::Names names) { answeredAtOnce = names.empty(); });
    EXPECT_TRUE(answeredAtOnce) << "a remembered failure answers without a lookup";
    EXPECT_EQ(lookup.callsFor("198.51.100.4"), 1);
    now += 2min;
    lookup.names["198.51.100.4"] = "back.example";
    EXPECT_EQ(resolver.resolveNow({"198.51.100.4"}), (ReverseDNS::Names{{"198.51.100.4", "back.example"}}));
    EXPECT_EQ(lookup.callsFor("198.51.100.4"), 2);
}

TEST(ReverseDNSTest, TheLaneRunsAtMostItsWidthAtOnceAndFinishesEveryLookup) {
    CountingLookup lookup;
    lookup.delay = 40ms;
    std::vector<std::string> addresses;
    for (int i = 1; i <= 10; ++i) {
        addresses.push_back("203.0.113." + std::to_string(i));
        lookup.names[addresses.back()] = "host" + std::to_string(i);
    }
    ReverseDNS resolver(4, lookup.function());
    EXPECT_EQ(resolver.resolveNow(addresses).size(), 10u);
    EXPECT_LE(lookup.mostAtOnce.load(), 4);
    EXPECT_GT(lookup.mostAtOnce.load(), 1) << "the lane runs lookups side by side";
    EXPECT_EQ(ReverseDNS(0, lookup.function()).limit(), 1);
}

TEST(ReverseDNSTest, LaneWidthFollowsTheProcessors) {
    // The expected widths fit a quarter of the processors held between 4 and 8: 24 gives 6, while
    // 40 would give 10 and is cut to 8.
    for (auto [processors, width] : {std::pair{1, 4}, {8, 4}, {15, 4}, {16, 4}, {24, 6}, {40, 8}, {96, 8}})
        EXPECT_EQ(ReverseDNS::defaultLaneWidth(processors), width) << processors;
}

TEST(ReverseDNSTest, TheSystemLookupNeverLooksUpANameForward) {
    // Not an address: no lookup at all, so no name.
    EXPECT_EQ(ReverseDNS::systemLookup("localhost"), "");
    EXPECT_EQ(ReverseDNS::systemLookup("not an address"), "");
    // Loopback is named by the hosts file of every system this runs on.
    EXPECT_FALSE(ReverseDNS::systemLookup("127.0.0.1").empty());
}

TEST(ReverseDNSTest, AResolverGoneBeforeItsLookupsEndLeavesThemToFinish) {
    CountingLookup lookup;
    lookup.names = {{"192.0.2.9", "late.example"}};
    lookup.delay = 50ms;
    std::promise<ReverseDNS::Names> answer;
    {
        // The scope closes while the lookup still sleeps its 50 ms; the promise stands outside it
        // because the callback fills it later.
        ReverseDNS resolver(1, lookup.function());
        resolver.resolve({"192.0.2.9"}, [&](ReverseDNS::Names names) { answer.set_value(std::move(names)); });
    }
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(future.get().at("192.0.2.9"), "late.example");
}

}  // namespace
}  // namespace reverseDNSTest
}  // namespace vantry
