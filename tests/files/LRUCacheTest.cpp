/*
 * Checks what an LRUCache keeps and drops: the entry unused longest goes once capacity is
 * exceeded, a lookup counts as use, and replacing or removing a key frees or takes no extra room.
 * Calls pass the value first and the key second, so insert(1, "a") stores 1 under "a". Each test
 * builds its own caches, and the last shares one between threads.
 */
#include "base/LRUCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vantry {
namespace lruCacheTest {
namespace {

TEST(LRUCacheTest, EvictsTheLeastRecentlyUsedEntry) {
    LRUCache<std::string, int> cache(3);
    cache.insert(1, "a");
    cache.insert(2, "b");
    cache.insert(3, "c");
    cache.insert(4, "d");
    EXPECT_FALSE(cache.value("a"));
    EXPECT_EQ(cache.value("b"), 2);

    LRUCache<std::string, int> reading(3);
    reading.insert(1, "a");
    reading.insert(2, "b");
    reading.insert(3, "c");
    EXPECT_EQ(reading.value("a"), 1);  // refreshes "a"
    reading.insert(4, "d");
    EXPECT_TRUE(reading.value("a"));
    EXPECT_FALSE(reading.value("b"));
}

TEST(LRUCacheTest, ReplacingAndRemovingKeys) {
    LRUCache<std::string, int> cache(2);
    cache.insert(1, "a");
    cache.insert(2, "b");
    cache.insert(10, "a");  // replaces, removes nothing
    EXPECT_EQ(cache.value("a"), 10);
    EXPECT_EQ(cache.value("b"), 2);
    // An empty optional as the value removes the key. That leaves "b" alone, so "c" below fits
    // without pushing it out.
    cache.insert(std::nullopt, "a");
    EXPECT_FALSE(cache.value("a"));
    cache.insert(3, "c");
    EXPECT_TRUE(cache.value("b"));
    EXPECT_TRUE(cache.value("c"));
    EXPECT_EQ(cache.size(), 2u);
    // Cleared, it forgets everything and fills to its capacity again.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.value("b"));
    EXPECT_FALSE(cache.value("c"));
    cache.insert(4, "d");
    cache.insert(5, "e");
    cache.insert(6, "f");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.value("d"));
    EXPECT_EQ(cache.value("f"), 6);
}

TEST(LRUCacheTest, CapacityOneKeepsTheNewestAndConcurrentUseIsSafe) {
    LRUCache<int, int> single(1);
    for (int key = 0; key < 5; ++key) single.insert(key, key);
    EXPECT_TRUE(single.value(4));
    EXPECT_FALSE(single.value(3));

    LRUCache<int, int> shared(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared, t] {
            for (int i = 0; i < 2000; ++i) {
                // The eight threads write overlapping keys out of 200 into 64 places, so inserts,
                // replacements and evictions keep meeting. Which keys survive depends on timing,
                // so only the bounds are checked.
                shared.insert(i, (i + t) % 200);
                (void)shared.value(i % 200);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    int present = 0;
    for (int key = 0; key < 200; ++key) present += shared.value(key).has_value();
    EXPECT_LE(present, 64);
    EXPECT_GT(present, 0);
}

}  // namespace
}  // namespace lruCacheTest
}  // namespace vantry
