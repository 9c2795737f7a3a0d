#include "overview/FreeSpaceProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace freeSpaceProjectionTest {
namespace {

using namespace std::chrono;

constexpr std::int64_t GB = 1'000'000'000;
const Date kNow = sys_days{year{2025} / March / 20} + hours(12);

// One sample a day ending `newestAge` days before now, `count` of them, each
// `step` bytes (per day) below the one before, starting at `first`.
std::vector<StorageSample> daily(int count, std::int64_t first, double step, double spacingDays = 1.0,
                                 double newestAge = 0) {
    std::vector<StorageSample> samples;
    for (int i = 0; i < count; ++i) {
        const double daysBeforeNow = newestAge + (count - 1 - i) * spacingDays;
        samples.push_back({kNow - duration_cast<Date::duration>(duration<double>(daysBeforeNow * 86'400)),
                           first - static_cast<std::int64_t>(step * i * spacingDays)});
    }
    return samples;
}

TEST(FreeSpaceProjectionTest, WhenAHistoryAnswers) {
    struct Case {
        const char* name;
        std::vector<StorageSample> samples;
        std::int64_t capacity;
        bool answers;
    };
    const std::int64_t capacity = 500 * GB;
    auto rising = daily(15, 60 * GB, -1.0 * GB);
    auto flat = daily(15, 60 * GB, 0);
    auto old = daily(15, 60 * GB, 1.0 * GB);
    for (auto& sample : old) sample.at -= hours(24 * 91);
    auto future = daily(15, 60 * GB, 1.0 * GB);
    for (auto& sample : future) sample.at += hours(24 * 15);
    const std::vector<Case> cases{
        // ≈ 33 days to go: within 120 but beyond 3 × 6 observed days.
        {"seven samples over six days", daily(7, 60 * GB, 1.0 * GB), capacity, false},
        {"fifteen samples over fourteen days", daily(15, 74 * GB, 1.0 * GB), capacity, true},
        {"six samples", daily(6, 60 * GB, 1.0 * GB), capacity, false},
        {"seven samples over 5.9 days", daily(7, 60 * GB, 1.0 * GB, 5.9 / 6), capacity, false},
        {"the newest eight days old", daily(15, 60 * GB, 1.0 * GB, 1.0, 8), capacity, false},
        {"rising", rising, capacity, false},
        {"flat", flat, capacity, false},
        {"all older than 90 days", old, capacity, false},
        {"all after now", future, capacity, false},
        {"no capacity", daily(15, 74 * GB, 1.0 * GB), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreeSpaceProjection::project(c.samples, c.capacity, kNow).has_value(), c.answers);
    }
}

TEST(FreeSpaceProjectionTest, ASteadyFallOverTwoWeeks) {
    // The newest sample 74 GB - 14 GB = 60 GB; floor 25 GiB (10 % would be 50 GB).
    auto samples = daily(15, 74 * GB, 1.0 * GB);
    std::reverse(samples.begin(), samples.end());  // any order
    auto projection = FreeSpaceProjection::project(samples, 500 * GB, kNow);
    ASSERT_TRUE(projection);
    EXPECT_EQ(projection->floorBytes, 26'843'545'600);
    EXPECT_NEAR(projection->daysRemaining, (60e9 - 26'843'545'600.0) / 1e9, 1e-6);
    EXPECT_NEAR(projection->pessimisticDays, projection->daysRemaining, 1e-6);
    ASSERT_TRUE(projection->optimisticDays);
    EXPECT_NEAR(*projection->optimisticDays, projection->daysRemaining, 1e-6);
    EXPECT_NEAR(projection->bytesPerDay, -1e9, 1e-3);
    EXPECT_NEAR(projection->fitQuality, 1.0, 1e-12);
    EXPECT_EQ(projection->sampleCount, 15);
    EXPECT_DOUBLE_EQ(projection->observedDays, 14);
    EXPECT_EQ(projection->measuredAt, kNow);
}

TEST(FreeSpaceProjectionTest, EdgesOfTheAnswer) {
    // Already below the floor: zero days.
    auto below = FreeSpaceProjection::project(daily(15, 20 * GB, 0.1 * GB), 500 * GB, kNow);
    ASSERT_TRUE(below);
    EXPECT_DOUBLE_EQ(below->daysRemaining, 0);
    // A small volume's floor is its tenth.
    auto small = FreeSpaceProjection::project(daily(30, 40 * GB, 1.0 * GB), 99 * GB + 9, kNow);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->floorBytes, 9'900'000'000);

    // A noisy fall whose shallower rate is not falling keeps the other two.
    std::vector<StorageSample> noisy = daily(20, 80 * GB, 0.2 * GB);
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i].freeBytes += (i % 2 ? 1 : -1) * static_cast<std::int64_t>(0.9 * GB);
    auto line = FreeSpaceProjection::fitLine(noisy, noisy.front().at);
    ASSERT_TRUE(line);
    ASSERT_LT(line->slope, 0);
    // Scattered: r² falls short of 0.7.
    EXPECT_FALSE(FreeSpaceProjection::project(noisy, 500 * GB, kNow));

    // Seven samples ten days apart, falling 0.1 GB a day with scatter (r² ≈ 0.76):
    // 100 days to go, but the shallower rate would need ≈ 134, beyond 120.
    const std::vector<double> gigabytes{44.0683, 40.6188, 39.6188, 39.8435, 40.0683, 39.0683, 35.6188};
    std::vector<StorageSample> scattered;
    for (std::size_t i = 0; i < gigabytes.size(); ++i)
        scattered.push_back({kNow - hours(24 * 10 * (6 - static_cast<int>(i))), static_cast<std::int64_t>(gigabytes[i] * GB)});
    auto projection = FreeSpaceProjection::project(scattered, 500 * GB, kNow);
    ASSERT_TRUE(projection);
    EXPECT_NEAR(projection->daysRemaining, 100, 0.01);
    EXPECT_NEAR(projection->pessimisticDays, 79.77, 0.01);
    EXPECT_FALSE(projection->optimisticDays);
}

TEST(FreeSpaceProjectionTest, TheLineFit) {
    const Date origin = kNow;
    auto at = [&](double days) { return origin + duration_cast<Date::duration>(duration<double>(days * 86'400)); };
    EXPECT_FALSE(FreeSpaceProjection::fitLine({{at(0), 1}, {at(1), 2}}, origin));
    EXPECT_FALSE(FreeSpaceProjection::fitLine({{at(1), 1}, {at(1), 2}, {at(1), 3}}, origin));  // one moment
    EXPECT_FALSE(FreeSpaceProjection::fitLine({{at(0), 5}, {at(1), 5}, {at(2), 5}}, origin));  // never changed
    auto line = FreeSpaceProjection::fitLine({{at(0), 10}, {at(1), 8}, {at(2), 9}, {at(3), 5}}, origin);
    ASSERT_TRUE(line);
    // x̄ 1.5, ȳ 8, Sxx 5, Sxy -7, Syy 14.
    EXPECT_DOUBLE_EQ(line->slope, -1.4);
    EXPECT_DOUBLE_EQ(line->intercept, 10.1);
    EXPECT_DOUBLE_EQ(line->rSquared, 49.0 / 70.0);
    EXPECT_DOUBLE_EQ(line->slopeError, std::sqrt((14 - 9.8) / 2 / 5));
}

}  // namespace
}  // namespace freeSpaceProjectionTest
}  // namespace vantry
