#include "platform/ConcurrentPerform.h"

#include "support/PinnedCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace vantry {
namespace concurrentPerformTest {
namespace {

// A process confined to a few cores (taskset, a cpuset) sizes its pools by
// those, not by the machine's count.
TEST(ConcurrentPerformTest, PoolsFollowTheCoresTheProcessMayUse) {
    const std::size_t everyCore = usableCores();
    ASSERT_GE(everyCore, 1u);
    for (std::size_t cores : {std::size_t{1}, std::size_t{2}}) {
        test::PinnedCores pin(cores);
        if (!pin.pinned()) continue;
        EXPECT_EQ(usableCores(), cores);

        std::mutex mutex;
        std::set<std::thread::id> ran;
        std::atomic<int> done{0};
        concurrentPerform(400, [&](std::size_t) {
            {
                std::lock_guard lock(mutex);
                ran.insert(std::this_thread::get_id());
            }
            // Long enough for any helper started to take some iterations.
            std::this_thread::yield();
            done++;
        });
        EXPECT_EQ(done.load(), 400);
        EXPECT_LE(ran.size(), cores) << cores << " cores";
        if (cores == 1) {
            EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
    EXPECT_EQ(usableCores(), everyCore);
}

// Sorting on the cores gives what a plain sort gives, at sizes around the
// least that is split and over keys that repeat, are sorted already or
// reversed; with one core it is a plain sort.
TEST(ConcurrentPerformTest, ASortOnTheCoresSortsTheWhole) {
    struct Shape {
        const char* label;
        std::size_t size;
        std::uint64_t (*key)(std::size_t at, std::size_t size);
    };
    const Shape shapes[] = {
        {"empty", 0, [](std::size_t, std::size_t) { return std::uint64_t{0}; }},
        {"one", 1, [](std::size_t, std::size_t) { return std::uint64_t{5}; }},
        {"below one split", 16'383, [](std::size_t at, std::size_t) { return std::uint64_t{at * 7919 % 1000}; }},
        {"at one split", 16'384, [](std::size_t at, std::size_t) { return std::uint64_t{at * 7919 % 1000}; }},
        {"many parts, few keys", 200'003, [](std::size_t at, std::size_t) { return std::uint64_t{at * 2654435761u % 7}; }},
        {"one key", 100'000, [](std::size_t, std::size_t) { return std::uint64_t{3}; }},
        {"sorted", 100'000, [](std::size_t at, std::size_t) { return std::uint64_t{at}; }},
        {"reversed", 100'000, [](std::size_t at, std::size_t size) { return std::uint64_t{size - at}; }},
    };
    auto byKey = [](const std::pair<std::uint64_t, std::size_t>& a, const std::pair<std::uint64_t, std::size_t>& b) {
        return a.first < b.first;
    };
    for (std::size_t cores : {std::size_t{0}, std::size_t{1}}) {
        test::PinnedCores pin(cores == 0 ? usableCores() : cores);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.label) + (cores == 1 ? ", one core" : ", every core"));
            std::vector<std::pair<std::uint64_t, std::size_t>> items;
            for (std::size_t at = 0; at < shape.size; ++at) items.emplace_back(shape.key(at, shape.size), at);
            auto expected = items;
            std::sort(expected.begin(), expected.end());
            concurrentSort(items.begin(), items.end(), byKey);
            ASSERT_TRUE(std::is_sorted(items.begin(), items.end(), byKey));
            std::sort(items.begin(), items.end());  // the same elements, none lost or doubled
            EXPECT_EQ(items, expected);
        }
    }
}

}  // namespace
}  // namespace concurrentPerformTest
}  // namespace vantry
