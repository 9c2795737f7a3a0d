#include "base/TextCase.h"
#include "processes/ASCIINeedle.h"
#include "support/GenProperty.h"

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

// Told apart by their bytes first, a needle and a haystack still meet
// exactly where the library's search finds one in the other: over texts of
// a few letters, some of them bytes past ASCII, so each byte's bit is tried.
VANTRY_PROPERTY(ASCIINeedleProperty, AHaystacksBytesRejectOnlyWhatCannotOccur, ()) {
    const auto letter = rc::gen::element<char>('a', 'B', '/', ' ', '\x7f', '\x80', '\xc3', '\xa4', '\xff', '\0');
    const auto text = rc::gen::container<std::string>(letter);
    const std::string word = *rc::gen::resize(4, text);
    const std::string haystack = *rc::gen::resize(24, text);
    const ASCIINeedle needle(word);
    const std::string lowered = lowercased(haystack);
    RC_ASSERT(needle.occursInLowered(lowered, ByteSet(lowered)) ==
              (!needle.lowered.empty() && lowered.find(needle.lowered) != std::string::npos));
    RC_ASSERT(needle.occursAsWritten(haystack, ByteSet(haystack)) ==
              (!word.empty() && haystack.find(word) != std::string::npos));
}

}  // namespace
}  // namespace asciiNeedleTest
}  // namespace vantry
