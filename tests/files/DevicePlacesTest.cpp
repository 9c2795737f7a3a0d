#include "files/DevicePlaces.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace vantry {
namespace devicePlacesTest {

// Devices that differ only in their high or low half, and one that repeats,
// keep places of their own and give their numbers back whole.
TEST(DevicePlaces, EachDeviceHasOnePlaceAndItsNumberBack) {
    const std::vector<std::uint64_t> devices = {0,           1,           (8ull << 32) | 1, (8ull << 32) | 2,
                                                (9ull << 32) | 1, ~0ull, 1, (8ull << 32) | 1};
    DevicePlaces places;
    std::vector<std::uint32_t> taken;
    for (std::uint64_t device : devices) taken.push_back(places.placeOf(device));
    for (std::size_t a = 0; a < devices.size(); ++a) {
        EXPECT_EQ(places.device(taken[a]), devices[a]) << a;
        for (std::size_t b = 0; b < devices.size(); ++b) {
            EXPECT_EQ(taken[a] == taken[b], devices[a] == devices[b]) << a << " and " << b;
        }
    }
}

// Threads taking places at once agree on every device's place.
TEST(DevicePlaces, ThreadsAgreeOnThePlaces) {
    DevicePlaces places;
    std::vector<std::vector<std::uint32_t>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t thread = 0; thread < seen.size(); ++thread) {
        threads.emplace_back([&, thread] {
            for (std::uint64_t round = 0; round < 2'000; ++round) seen[thread].push_back(places.placeOf(round % 7));
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::uint32_t> distinct;
    for (const auto& places_ : seen) {
        for (std::size_t at = 0; at < places_.size(); ++at) {
            EXPECT_EQ(places_[at], seen[0][at]);
            distinct.insert(places_[at]);
        }
    }
    EXPECT_EQ(distinct.size(), 7u);
    for (std::uint32_t place : distinct) EXPECT_LT(places.device(place), 7u);
}

}  // namespace devicePlacesTest
}  // namespace vantry
