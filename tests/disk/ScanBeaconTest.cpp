/*
 * Checks the progress record that walking lanes write to, and the flag that stops a walk. Opening,
 * noting and adding change one shared state, and snapshot hands out its order, places, byte totals
 * and sequence for reading. The remaining tests cover the beacon and lane bound to the current
 * thread, and a stop that stays set.
 */
#include "files/ScanBeacon.h"
#include "files/WalkStop.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace scanBeaconTest {
namespace {

// The second call changes nothing: the time stays 10.0, the lane is listed once and the sequence
// does not move.
TEST(ScanBeaconTest, OpeningTwiceKeepsTheFirstOpening) {
    ScanBeacon beacon;
    beacon.open(3, 10.0);
    beacon.open(3, 20.0);
    auto state = beacon.snapshot();
    EXPECT_EQ(state.order, std::vector<int>{3});
    EXPECT_EQ(state.openedAt.at(3), 10.0);
    EXPECT_EQ(state.sequence, 1);
    EXPECT_EQ(state.places.at(3), (ScanBeacon::Place{3, std::nullopt, std::nullopt, 1}));
}

TEST(ScanBeaconTest, NotesMoveThePlaceAndCountOnlyPositiveAmounts) {
    ScanBeacon beacon;
    // The lane was not open yet. Noting opens it and still moves the sequence only once.
    beacon.note("/a", "x", -5, 0, 1);
    auto state = beacon.snapshot();
    EXPECT_EQ(state.sequence, 1);
    EXPECT_EQ(state.walked, 0);
    EXPECT_TRUE(state.bytes.empty());
    EXPECT_EQ(state.places.at(1), (ScanBeacon::Place{1, "/a", "x", 1}));
    EXPECT_EQ(state.order, std::vector<int>{1});

    beacon.note("/a/b", std::nullopt, 64, 4096, 1);
    beacon.add(0, 0, 1);
    // Each amount is judged by itself: 8 counts although -3 does not, so walked becomes 64 + 8 =
    // 72.
    beacon.add(8, -3, 1);
    beacon.add(0, 10, 2);
    state = beacon.snapshot();
    EXPECT_EQ(state.sequence, 2);  // add never moves the sequence
    EXPECT_EQ(state.walked, 72);
    EXPECT_EQ(state.bytes.at(1), 4096);
    EXPECT_EQ(state.bytes.at(2), 10);
    EXPECT_EQ(state.order, std::vector<int>{1});  // add opens no lane
}

TEST(ScanBeaconTest, ClosingForgetsTheLaneButNotWhatItWalked) {
    ScanBeacon beacon;
    beacon.open(1, 0);
    beacon.note("/a", std::nullopt, 10, 100, 1);
    beacon.withState([](ScanBeacon::State& state) { state.close(1); });
    auto state = beacon.snapshot();
    EXPECT_TRUE(state.order.empty());
    EXPECT_FALSE(state.bytes.contains(1));
    EXPECT_FALSE(state.places.contains(1));
    EXPECT_EQ(state.walked, 10);
}

// Opening order decides only among lanes with a folder. Lane 1 leads while neither has one, then
// lane 2 overtakes it by noting "/b".
TEST(ScanBeaconTest, CurrentPrefersTheOldestLaneWithAFolder) {
    ScanBeacon beacon;
    EXPECT_FALSE(beacon.snapshot().current());
    beacon.open(1, 0);
    beacon.open(2, 0);
    EXPECT_EQ(beacon.snapshot().current()->lane, 1);
    beacon.note("/b", std::nullopt, 0, 0, 2);
    EXPECT_EQ(beacon.snapshot().current()->lane, 2);
    EXPECT_EQ(beacon.snapshot().current()->folder, "/b");
}

TEST(ScanBeaconTest, AgesCountFromTheOpening) {
    ScanBeacon beacon;
    beacon.open(1, 100.0);
    // A note carries no time, so this lane has no opening to count from and its age is 0.
    beacon.note("/x", std::nullopt, 1, 0, 2);  // opened implicitly
    beacon.open(3, 200.0);
    auto ages = beacon.snapshot().ages(150.0);
    EXPECT_EQ(ages.at(1), 50.0);
    EXPECT_EQ(ages.at(2), 0.0);
    EXPECT_EQ(ages.at(3), 0.0);  // never below zero
}

// Scopes nest, and each one puts back the hand it found, so they must end in reverse order.
TEST(ScanBeaconTest, TheHandIsBoundPerThreadAndRestored) {
    auto beacon = std::make_shared<ScanBeacon>();
    EXPECT_EQ(ScanBeacon::currentHand().beacon, nullptr);
    EXPECT_EQ(ScanBeacon::currentHand().lane, 0);
    {
        ScanBeacon::HandScope outer({beacon, 4});
        EXPECT_EQ(ScanBeacon::currentHand().lane, 4);
        {
            ScanBeacon::HandScope inner({beacon, 5});
            EXPECT_EQ(ScanBeacon::currentHand().lane, 5);
        }
        EXPECT_EQ(ScanBeacon::currentHand().lane, 4);
        int otherThreadLane = -1;
        // Joining before the check makes reading the variable free of a race. The -1 shows that
        // the thread really wrote its 0.
        std::thread([&] { otherThreadLane = ScanBeacon::currentHand().lane; }).join();
        EXPECT_EQ(otherThreadLane, 0);
    }
    EXPECT_EQ(ScanBeacon::currentHand().beacon, nullptr);
}

TEST(WalkStopTest, StopsOnceForGood) {
    WalkStop stop;
    EXPECT_FALSE(stop.stopped());
    std::thread([&] { stop.stop(); }).join();
    EXPECT_TRUE(stop.stopped());
    stop.stop();
    EXPECT_TRUE(stop.stopped());
}

}  // namespace
}  // namespace scanBeaconTest
}  // namespace vantry
