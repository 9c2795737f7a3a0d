#include "model/CheckCategory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace checkCategoryTest {
namespace {

TEST(CheckCategory, NineInTheirOrderWithTitlesAndRawValues) {
    const auto cases = allCases<CheckCategory>();
    ASSERT_EQ(cases.size(), 9u);
    EXPECT_EQ(cases.front(), CheckCategory::driveHealth);
    EXPECT_EQ(cases.back(), CheckCategory::network);
    std::vector<std::string> titles;
    for (CheckCategory category : cases) titles.emplace_back(checkCategoryTitle(category));
    EXPECT_EQ(titles, (std::vector<std::string>{"Drive health", "Battery", "Heat & cooling", "Memory",
                                                "Startup apps & services", "Security", "Stability",
                                                "Storage & maintenance", "Network"}));
    EXPECT_EQ(enumFromRaw<CheckCategory>("memory"), CheckCategory::memory);
    EXPECT_EQ(enumFromRaw<CheckCategory>("Memory"), std::nullopt);
    EXPECT_EQ(rawValue(CheckCategory::driveHealth), "driveHealth");
}

}  // namespace
}  // namespace checkCategoryTest
}  // namespace vantry
