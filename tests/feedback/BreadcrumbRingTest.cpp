/*
 * Exercises the breadcrumb ring from empty, through wrap-around, to use from two threads. Several
 * tests record a running number as the time, so the order and age of what comes back can be read
 * straight from that field. They mostly go through copyAll, which turns the caller-supplied buffer
 * of recent() into a vector of the copied size. The last test reads into a fixed array instead,
 * while a second thread keeps writing.
 */
#include "feedback/BreadcrumbRing.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace vantry {
namespace breadcrumbRingTest {
namespace {

using Kind = Breadcrumb::Kind;
using Subject = Breadcrumb::Subject;

std::vector<Breadcrumb> copyAll(const BreadcrumbRing& ring, std::size_t capacity) {
    // A capacity of 0 still allocates one element, so data() points at real storage. The resize
    // then cuts the vector to the count that recent() returned.
    std::vector<Breadcrumb> out(capacity == 0 ? 1 : capacity);
    out.resize(ring.recent(out.data(), capacity));
    return out;
}

TEST(BreadcrumbRingTest, AFreshRingCopiesNothing) {
    BreadcrumbRing ring;
    EXPECT_TRUE(copyAll(ring, 32).empty());
}

TEST(BreadcrumbRingTest, CopiesTheNewestOldestFirst) {
    BreadcrumbRing ring;
    for (std::uint64_t i = 1; i <= 5; ++i) ring.record(Kind::route, Subject::dashboard, i);
    auto all = copyAll(ring, 32);
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i].uptimeNanos, i + 1);

    // With room for 2 of the 5 records, the limit drops the oldest ones and the copy still runs
    // oldest first: 4, then 5.
    auto lastTwo = copyAll(ring, 2);
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(lastTwo[0].uptimeNanos, 4u);
    EXPECT_EQ(lastTwo[1].uptimeNanos, 5u);
}

TEST(BreadcrumbRingTest, OnlyTheNewest32SurviveALap) {
    BreadcrumbRing ring;
    for (std::uint64_t i = 1; i <= 40; ++i) ring.record(Kind::workBegan, Subject::launch, i);
    auto all = copyAll(ring, 64);  // more room than the ring holds
    ASSERT_EQ(all.size(), 32u);
    // Of 40 records in 32 places, 1 to 8 are overwritten, so the oldest left is 40 - 32 + 1 = 9.
    // written() still counts the lost ones.
    EXPECT_EQ(all.front().uptimeNanos, 9u);
    EXPECT_EQ(all.back().uptimeNanos, 40u);
    EXPECT_EQ(ring.written(), 40u);
}

TEST(BreadcrumbRingTest, NoRoomOrNoDestinationCopiesNothing) {
    BreadcrumbRing ring;
    ring.record(Kind::route, Subject::menuBar, 7);
    Breadcrumb one{};
    EXPECT_EQ(ring.recent(&one, 0), 0u);
    EXPECT_EQ(ring.recent(nullptr, 32), 0u);
    EXPECT_EQ(ring.recent(&one, 1), 1u);
    EXPECT_EQ(one, (Breadcrumb{Kind::route, Subject::menuBar, 7}));
}

TEST(BreadcrumbRingTest, RecordingStampsTheUptimeClock) {
    BreadcrumbRing ring;
    ring.record(Kind::daemonCall, Subject::daemon);
    ring.record(Kind::daemonReturned, Subject::daemon);
    auto all = copyAll(ring, 32);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_GT(all[0].uptimeNanos, 0u);
    // Less-or-equal, because two calls in a row may read the same clock value.
    EXPECT_LE(all[0].uptimeNanos, all[1].uptimeNanos);
}

TEST(BreadcrumbRingTest, RawValuesAreTheStoredFormat) {
    EXPECT_EQ(rawValue(Kind::route), 1);
    EXPECT_EQ(rawValue(Kind::workBegan), 3);
    EXPECT_EQ(rawValue(Kind::workEnded), 4);
    EXPECT_EQ(rawValue(Kind::daemonCall), 6);
    EXPECT_EQ(rawValue(Kind::daemonReturned), 7);
    EXPECT_EQ(rawValue(Subject::launch), 25);
    EXPECT_EQ(rawValue(Subject::daemon), 26);
    EXPECT_EQ(rawValue(Subject::memory), 28);

    EXPECT_EQ(Breadcrumb::kindFromRaw(0), std::nullopt);
    EXPECT_EQ(Breadcrumb::kindFromRaw(8), std::nullopt);
    EXPECT_EQ(Breadcrumb::kindFromRaw(5), Kind::permissionAsked);
    // The refused values include gaps between valid ones, such as 23 just below feedback at 24, so
    // a plain range check would not pass.
    for (int raw : {0, 15, 16, 17, 18, 19, 23, 29, 255}) {
        EXPECT_EQ(Breadcrumb::subjectFromRaw(static_cast<std::uint8_t>(raw)), std::nullopt) << raw;
    }
    EXPECT_EQ(Breadcrumb::subjectFromRaw(14), Subject::system);
    EXPECT_EQ(Breadcrumb::subjectFromRaw(24), Subject::feedback);
}

// A reader racing a writer that laps the ring never sees a breadcrumb made of
// two different records: each record's kind and subject follow from its time.
TEST(BreadcrumbRingTest, AReaderNeverMixesTwoRecords) {
    BreadcrumbRing ring;
    constexpr std::array subjects{Subject::dashboard, Subject::disk, Subject::network, Subject::memory};
    // Time 5 gives subjects[1], disk, and kind 1 + 5 % 7 = 6, daemonCall. As 4 and 7 share no
    // factor, a pair repeats only after 28 records.
    auto subjectFor = [&](std::uint64_t t) { return subjects[t % subjects.size()]; };
    auto kindFor = [](std::uint64_t t) { return static_cast<Kind>(1 + t % 7); };

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::uint64_t t = 1; t <= 200'000; ++t) ring.record(kindFor(t), subjectFor(t), t);
        done = true;
    });
    std::array<Breadcrumb, 32> copy{};
    std::size_t mixed = 0;
    while (!done) {
        auto count = ring.recent(copy.data(), copy.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (copy[i].kind != kindFor(copy[i].uptimeNanos) || copy[i].subject != subjectFor(copy[i].uptimeNanos)) {
                // Counting keeps the loop free of a fatal assertion, whose early return would
                // destroy a thread that is still joinable and end the program.
                ++mixed;
            }
        }
    }
    // The writer uses the ring and both lambdas by reference, so it must end before they go out of
    // scope.
    writer.join();
    EXPECT_EQ(mixed, 0u);
}

}  // namespace
}  // namespace breadcrumbRingTest
}  // namespace vantry
