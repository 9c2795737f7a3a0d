#include "apps/NumericOrder.h"

#include <gtest/gtest.h>

namespace vantry {
namespace numericOrderTest {
namespace {

TEST(NumericOrderTest, VersionsCompareByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // the sign of a <=> b
    };
    const Case cases[] = {
        {"1.9", "1.10", -1},  // 10 after 9
        {"2.0", "2.0", 0},
        {"1.2", "1.2.0", -1},  // the one that runs out first
        {"1.2.0", "1.2", 1},
        {"1.01", "1.1", 0},  // runs by value
        {"10", "9", 1},
        {"v2", "v10", -1},
        {"1.0b", "1.0", 1},
        {"1.0a", "1.0b", -1},
        {"B", "a", -1},  // case-sensitive: by code
        {"1.0", "1-0", 1},  // "." (46) after "-" (45)
        {"", "0", -1},
        {"", "", 0},
        {"99999999999999999999999", "100000000000000000000000", -1},  // beyond 64 bits
        {"007", "7", 0},
        {"1.2a10", "1.2a9", 1},
    };
    for (const auto& c : cases) {
        const auto order = numericOrder(c.a, c.b);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(ordersBefore("1.9", "1.10"));
    EXPECT_FALSE(ordersBefore("2.0", "2.0"));
    EXPECT_TRUE(ordersBefore("1.2", "1.2.0"));
}

}  // namespace
}  // namespace numericOrderTest
}  // namespace vantry
