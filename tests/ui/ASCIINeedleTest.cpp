#include "base/TextCase.h"
#include "processes/ASCIINeedle.h"

#include <gtest/gtest.h>

namespace vantry {
namespace asciiNeedleTest {
namespace {

TEST(ASCIINeedle, IsPreparedOnce) {
    const ASCIINeedle needle("Cursor.App");
    EXPECT_EQ(needle.raw, "Cursor.App");
    EXPECT_EQ(needle.lowered, "cursor.app");
    EXPECT_EQ(needle.text, "Cursor.App");
    EXPECT_EQ(ASCIINeedle("Ärger").lowered, "ärger");  // full lower-casing
}

TEST(ASCIINeedle, ContainsIgnoringCaseInBothHaystackForms) {
    const ASCIINeedle cursor("Cursor");
    const struct {
        const char* haystack;
        bool contains;
        bool starts;
    } cases[] = {
        {"/Applications/CURSOR.app/Contents/MacOS/Cursor", true, false},
        {"cursor", true, true},
        {"Cursor Helper (Plugin)", true, true},
        {"my-cursor", true, false},  // at the very end
        {"curso", false, false},     // shorter than the needle
        {"cur sor", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const std::string lowered = lowercased(c.haystack);
        EXPECT_EQ(cursor.occursInLowered(lowered), c.contains) << c.haystack;
        EXPECT_EQ(cursor.occursInBytes(c.haystack), c.contains) << c.haystack;
        EXPECT_EQ(cursor.startsLowered(lowered), c.starts) << c.haystack;
        EXPECT_EQ(cursor.startsBytes(c.haystack), c.starts) << c.haystack;
    }
}

TEST(ASCIINeedle, RawBytesFoldOnlyASCIILetters) {
    const ASCIINeedle umlaut("ÄRGER");  // lowered "ärger"
    EXPECT_TRUE(umlaut.occursInBytes("viel ärger"));
    EXPECT_TRUE(umlaut.occursInBytes("viel äRGER"));
    EXPECT_FALSE(umlaut.occursInBytes("viel ÄRGER"));  // Ä is not folded in raw bytes
    EXPECT_TRUE(umlaut.occursInLowered(lowercased("viel ÄRGER")));
    EXPECT_TRUE(umlaut.startsBytes("ärger!"));
    EXPECT_FALSE(umlaut.startsBytes("Ärger!"));

    // Bytes outside ASCII letters compare as they are.
    const ASCIINeedle dashes("--TYPE=x");
    EXPECT_TRUE(dashes.occursInBytes("helper --type=X"));
    EXPECT_FALSE(dashes.occursInBytes("helper __type=x"));
}

TEST(ASCIINeedle, EmptyNeedleAndCaseSensitiveForm) {
    const ASCIINeedle empty("");
    EXPECT_FALSE(empty.occursInLowered("anything"));
    EXPECT_FALSE(empty.occursInBytes(""));
    EXPECT_FALSE(empty.startsLowered("anything"));
    EXPECT_FALSE(empty.startsBytes(""));

    const ASCIINeedle code("Code Helper");
    EXPECT_TRUE(code.occursAsWritten("Code Helper (Renderer)"));
    EXPECT_FALSE(code.occursAsWritten("code helper (renderer)"));
    EXPECT_TRUE(code.occursInBytes("code helper (renderer)"));
}

}  // namespace
}  // namespace asciiNeedleTest
}  // namespace vantry
