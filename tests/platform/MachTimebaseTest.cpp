#include "platform/MachTimebase.h"

#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

namespace vantry {
namespace machTimebaseTest {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(MachTimebase, TicksBecomeNanoseconds) {
    struct Case {
        const char* name;
        MachTimebase timebase;
        std::uint64_t ticks;
        std::uint64_t nanos;
    };
    const Case cases[] = {
        {"one to one", {1, 1}, 123456789, 123456789},
        {"one to one at the top", {1, 1}, kMax, kMax},
        {"a failed read", {0, 0}, 42, 42},
        {"no denominator", {7, 0}, 42, 42},
        {"no numerator", {0, 7}, 42, 42},
        {"125/3", {125, 3}, 3, 125},
        {"125/3, rounding down", {125, 3}, 4, 166},
        {"a hundred ticks a second", {10'000'000, 1}, 5000, 50'000'000'000},
        // 3·10^17 × 125 does not fit in 64 bits: divided first, 10^17 × 125.
        {"divide first", {125, 3}, 300'000'000'000'000'000, 12'500'000'000'000'000'000u},
        {"saturates", {125, 3}, kMax, kMax},
        {"saturates at a large ratio", {10'000'000, 1}, kMax / 2, kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(machTicksToNanoseconds(c.ticks, c.timebase), c.nanos) << c.name;
}

TEST(MachTimebase, TheRatioOfAClockIsReduced) {
    EXPECT_EQ(timebaseForTicksPerSecond(100).numerator, 10'000'000u);
    EXPECT_EQ(timebaseForTicksPerSecond(100).denominator, 1u);
    EXPECT_EQ(timebaseForTicksPerSecond(1024).numerator, 1'953'125u);
    EXPECT_EQ(timebaseForTicksPerSecond(1024).denominator, 2u);
    EXPECT_EQ(timebaseForTicksPerSecond(300).numerator, 10'000'000u);
    EXPECT_EQ(timebaseForTicksPerSecond(300).denominator, 3u);
    EXPECT_EQ(timebaseForTicksPerSecond(0).denominator, 0u);
    EXPECT_EQ(timebaseForTicksPerSecond(-1).numerator, 0u);
    // The machine's own clock: a second of ticks is a second.
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    ASSERT_GT(perSecond, 0);
    EXPECT_EQ(machTicksToNanoseconds(static_cast<std::uint64_t>(perSecond)), 1'000'000'000u);
}

// Against the exact product, worked in 128 bits: never more than the truth,
// exact while the product fits, and the top value only when the truth is at
// least that large.
VANTRY_PROPERTY(MachTimebase, NeverOverstatesAndSaturatesOnlyWhenItMust, ()) {
    const auto n = *rc::gen::inRange<std::uint32_t>(1, 2'000'000'000);
    const auto d = *rc::gen::inRange<std::uint32_t>(1, 2'000'000'000);
    const auto ticks = *rc::gen::oneOf(rc::gen::arbitrary<std::uint64_t>(),
                                       rc::gen::inRange<std::uint64_t>(0, 1'000'000'000));
    const std::uint64_t got = machTicksToNanoseconds(ticks, {n, d});
    if (n == d) {
        RC_ASSERT(got == ticks);
        return;
    }
    const unsigned __int128 product = static_cast<unsigned __int128>(ticks) * n;
    const unsigned __int128 truth = product / d;
    if (product <= kMax) {
        RC_ASSERT(static_cast<unsigned __int128>(got) == truth);
    } else if (truth >= kMax) {
        RC_ASSERT(got == kMax);
    } else {
        RC_ASSERT(static_cast<unsigned __int128>(got) <= truth);
        // Divided first: short of the truth by less than one numerator.
        RC_ASSERT(truth - got < n);
    }
}

}  // namespace
}  // namespace machTimebaseTest
}  // namespace vantry
