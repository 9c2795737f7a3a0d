#include "clean/CleanComparison.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanComparisonTest {
namespace {

using C = CleanComparison;

TEST(CleanComparisonTest, WhichComparisonsAnAmountGets) {
    struct Case {
        std::int64_t bytes;
        CleanComparisonContext context;
        std::vector<C> expected;
    };
    const Case cases[] = {
        {49'999'999, {4'000'000'000, 1}, {}},
        {50'000'000, {1'000'000'000'000, std::nullopt}, {}},  // 0.005 % and too few for photos
        {50'000'000, {4'000'000'000, std::nullopt}, {{C::PercentOfThisMac{1}}}},
        {60'000'000, {4'000'000'000, std::nullopt}, {{C::PercentOfThisMac{2}}}},  // 1.5 rounds up
        {349'999'999, {0, std::nullopt}, {}},
        {350'000'000, {0, std::nullopt}, {{C::Photos{100}}}},
        {3'500'000'000, {0, 0}, {{C::Photos{1'000}}}},
        {9'000'000'000, {1'000'000'000, std::nullopt}, {{C::PercentOfThisMac{100}}, {C::Photos{2'571}}}},
        {2'000'000'000, {0, 2'000'000'000}, {{C::FitsPendingUpdate{}}, {C::Photos{571}}}},
        {2'000'000'000, {0, 2'000'000'001}, {{C::Photos{571}}}},
        {2'000'000'000, {100'000'000'000, 1'000},
         {{C::FitsPendingUpdate{}}, {C::PercentOfThisMac{2}}, {C::Photos{571}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanComparisonPicker::comparisons(c.bytes, c.context), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace cleanComparisonTest
}  // namespace vantry
