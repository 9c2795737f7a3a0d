#include "model/TextRuns.h"

#include <gtest/gtest.h>

namespace vantry {
namespace textRunsTest {
namespace {

TEST(TextRunsTest, RunsOfCodePointsKeepTheirBytes) {
    auto notSpace = [](char32_t c) { return c != U' ' && c != U'\u3000'; };
    EXPECT_EQ(codePointRuns("  one\u3000tw\u00f6  three ", notSpace), (std::vector<std::string>{"one", "tw\u00f6", "three"}));
    EXPECT_TRUE(codePointRuns("", notSpace).empty());
    EXPECT_TRUE(codePointRuns("   ", notSpace).empty());
    // A stray byte is judged as U+FFFD and kept as it was.
    EXPECT_EQ(codePointRuns("a\xff" "b c", notSpace), (std::vector<std::string>{"a\xff" "b", "c"}));
    auto letters = [](char32_t c) { return c >= U'a' && c <= U'z'; };
    EXPECT_EQ(codePointRuns("ab\xff" "cd", letters), (std::vector<std::string>{"ab", "cd"}));
}

}  // namespace
}  // namespace textRunsTest
}  // namespace vantry
