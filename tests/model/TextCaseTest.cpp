#include "base/TextCase.h"

#include <gtest/gtest.h>

namespace vantry {
namespace textCaseTest {
namespace {

TEST(TextCaseTest, FoldsAsciiAndUnicodeAndKeepsStrayBytes) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"/Users/Ada/Library/CACHES", "/users/ada/library/caches"},
        {"", ""},
        {"/Bilder/ÄRGER", "/bilder/ärger"},
        {"ΟΔΟΣ", "οδος"},  // final sigma as the root locale folds it
        {"/x/\xff\xfe/Y", "/x/\xff\xfe/y"},
        {"Ä\xc3", "ä\xc3"},  // a cut-off sequence stays as it was
    };
    for (const auto& c : cases) EXPECT_EQ(lowercased(c.input), c.expected) << c.input;
    // Different stray bytes never fold into the same text.
    EXPECT_NE(lowercased("/a/\xff"), lowercased("/a/\xfe"));
}

}  // namespace
}  // namespace textCaseTest
}  // namespace vantry
