/*
 * Checks the steps that turn a sentence with emphasis marks into coloured runs: parsing the marks
 * into spans, inking marked spans or chosen words, and cutting the result at a placeholder. The
 * last test covers AttributedText, which stores the colours by range. Expectations compare whole
 * run lists, and neighbouring pieces of one colour are expected as a single run, so a change that
 * splits runs differently fails even if the text looks the same.
 */
#include "ui/InlineArtwork.h"

#include "ui/EmphasisMarkup.h"

#include <gtest/gtest.h>

namespace vantry {
namespace inlineArtworkTest {
namespace {

using Runs = std::vector<AttributedText::Run>;

// Both inks are the same named colour and differ only in opacity.
const Color kFull = Color("widget-ink");
const Color kDim = Color("widget-ink").opacity(0.34);

// The two flags of a span are emphasis, then strong: one mark sets the first, two set the second,
// three set both.
MarkupSpan plain(const char* text) { return {text, false, false}; }
MarkupSpan em(const char* text) { return {text, true, false}; }
MarkupSpan strong(const char* text) { return {text, false, true}; }
MarkupSpan both(const char* text) { return {text, true, true}; }

// In "**a*" only one asterisk finds a partner, so the other stays as text. In "*foo**bar*" the
// inner pair could open or close, and 1 + 2 is a multiple of three, so it may not match the outer
// mark and stays literal. Backticks are dropped and marks between them are left alone. A backslash
// is dropped only before punctuation, so "\d" keeps its own.
TEST(EmphasisMarkupTest, ReadsInlineEmphasisTheCommonMarkWay) {
    const std::pair<const char*, std::vector<MarkupSpan>> cases[] = {
        {"Freed **4 GB** today", {plain("Freed "), strong("4 GB"), plain(" today")}},
        {"*a*", {em("a")}},
        {"_a_ and __b__", {em("a"), plain(" and "), strong("b")}},
        {"**a*", {plain("*"), em("a")}},
        {"***a***", {both("a")}},
        {"*a **b** c*", {em("a "), both("b"), em(" c")}},
        {"*foo**bar*", {em("foo**bar")}},          // the rule of three
        {"**a**b", {strong("a"), plain("b")}},      // "*" may close inside a word
        {"__a__b", {plain("__a__b")}},              // "_" may not
        {"snake_case_name", {plain("snake_case_name")}},
        {"a * b * c", {plain("a * b * c")}},        // not flanking
        {"**unclosed", {plain("**unclosed")}},
        {"*", {plain("*")}},
        {"\\*not\\* *yes*", {plain("*not* "), em("yes")}},
        {"keep \\d and \\", {plain("keep \\d and \\")}},
        {"`*code*` *x*", {plain("*code* "), em("x")}},
        {"``a ` b`` `open", {plain("a ` b `open")}},
        {"  two  spaces\nand a *line*", {plain("  two  spaces\nand a "), em("line")}},
        {"«*a*»", {plain("«"), em("a"), plain("»")}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseEmphasisMarkup(text), expected) << text;
    // The byte 0xff never occurs in UTF-8. Unreadable input gives no value at all, unlike empty
    // input, which gives an empty list.
    EXPECT_EQ(parseEmphasisMarkup("bad \xff *a*"), std::nullopt);
}

TEST(InlineArtworkTest, MarkedSpansAreFullInkTheRestDim) {
    auto inked = InlineArtwork::inkedMarkdown("You freed **12 GB** this week", kDim, kFull);
    EXPECT_EQ(inked.runs(), (Runs{{"You freed ", kDim}, {"12 GB", kFull}, {" this week", kDim}}));
    auto single = InlineArtwork::inkedMarkdown("*Mail* is busy", kDim, kFull);
    EXPECT_EQ(single.runs(), (Runs{{"Mail", kFull}, {" is busy", kDim}}));
    // Without markup the whole sentence is full.
    EXPECT_EQ(InlineArtwork::inkedMarkdown("All quiet", kDim, kFull).runs(), (Runs{{"All quiet", kFull}}));
    // Unreadable markup loses its asterisks.
    EXPECT_EQ(InlineArtwork::inkedMarkdown("\xff **x** y", kDim, kFull).runs(), (Runs{{"\xff x y", kFull}}));
}

// Matches are plain substrings, not whole words: "4" is also inked inside "14". Case counts, an
// empty word is skipped, and touching matches join, so "abab" is one run for "ab". Marked spans
// stay full alongside the words. With unreadable text the asterisks go and only the words are
// full, whereas inkedMarkdown makes the whole of such a text full.
TEST(InlineArtworkTest, WordsAreInkedWhereverTheyOccur) {
    const struct {
        const char* text;
        std::vector<std::string> words;
        Runs expected;
    } cases[] = {
        {"3 apps left things behind", {"3"}, {{"3", kFull}, {" apps left things behind", kDim}}},
        {"4 files, 14 GB", {"4"}, {{"4", kFull}, {" files, 1", kDim}, {"4", kFull}, {" GB", kDim}}},
        {"abab", {"ab"}, {{"abab", kFull}}},
        {"xabab", {"ab", ""}, {{"x", kDim}, {"abab", kFull}}},
        {"No markup here", {"none"}, {{"No markup here", kDim}}},
        {"**Two** apps and 2 more", {"2"}, {{"Two", kFull}, {" apps and ", kDim}, {"2", kFull}, {" more", kDim}}},
        {"\xff **5** left", {"5"}, {{"\xff ", kDim}, {"5", kFull}, {" left", kDim}}},
        {"case Case", {"Case"}, {{"case ", kDim}, {"Case", kFull}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InlineArtwork::inkedText(c.text, c.words, kDim, kFull).runs(), c.expected) << c.text;
    }
    // With no words to look for, the result must equal that of inkedMarkdown, markup included.
    EXPECT_EQ(InlineArtwork::inkedText("Freed **4 GB**", {}, kDim, kFull),
              InlineArtwork::inkedMarkdown("Freed **4 GB**", kDim, kFull));
}

TEST(InlineArtworkTest, SplittingAtThePlaceholderKeepsColours) {
    // Keeps only the text of each piece. Two placeholders give three pieces, and empty pieces at
    // the ends or between neighbours are kept, so a caller can put one picture between each pair
    // of pieces.
    auto pieces = [](const AttributedText& text) {
        std::vector<std::string> result;
        for (const auto& piece : InlineArtwork::split(text, InlineArtwork::kPlaceholder)) result.push_back(piece.text());
        return result;
    };
    const std::string p(InlineArtwork::kPlaceholder);
    EXPECT_EQ(pieces(AttributedText("a" + p + "b" + p)), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(pieces(AttributedText("no separator")), (std::vector<std::string>{"no separator"}));
    EXPECT_EQ(pieces(AttributedText("")), (std::vector<std::string>{""}));
    EXPECT_EQ(pieces(AttributedText(p + p)), (std::vector<std::string>{"", "", ""}));

    auto inked = InlineArtwork::inkedMarkdown("Quit " + p + " **Xcode** to free " + p + " 4 GB", kDim, kFull);
    auto split = InlineArtwork::split(inked, InlineArtwork::kPlaceholder);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0].runs(), (Runs{{"Quit ", kDim}}));
    // The spaces beside a placeholder stay with their piece, and each piece keeps the colours it
    // had in the whole sentence.
    EXPECT_EQ(split[1].runs(), (Runs{{" ", kDim}, {"Xcode", kFull}, {" to free ", kDim}}));
    EXPECT_EQ(split[2].runs(), (Runs{{" 4 GB", kDim}}));
}

TEST(AttributedTextTest, LaterColoursReplaceEarlierOnesOverTheirRange) {
    // Ranges run from the first index up to, but not including, the second. The 100 is cut to the
    // length of 8, so "cd" stays dim while "efgh" turns full.
    AttributedText text("abcdefgh");
    text.setForeground(2, 6, kDim);
    text.setForeground(4, 100, kFull);
    text.setForeground(3, 3, kFull);  // empty: nothing
    EXPECT_EQ(text.runs(), (Runs{{"ab", std::nullopt}, {"cd", kDim}, {"efgh", kFull}}));
    // Covers "ab" and "cd" and meets the full "efgh", so all three runs become one.
    text.setForeground(0, 4, kFull);
    EXPECT_EQ(text.runs(), (Runs{{"abcdefgh", kFull}}));
    EXPECT_EQ(text.slice(6, 20).runs(), (Runs{{"gh", kFull}}));
    EXPECT_EQ(text.foregroundAt(7), kFull);
    // Index 8 is one past the last character: it has no colour, and asking for it is allowed.
    EXPECT_EQ(text.foregroundAt(8), std::nullopt);
}

}  // namespace
}  // namespace inlineArtworkTest
}  // namespace vantry
