/*
 * Checks of the text helpers: cutting a view into fields, words and lines, reading numbers from
 * it, and trimming and joining. Where inputs sit in a table, a row pairs a text with the results
 * expected for it, and one loop runs the helper over the rows and streams the text into the
 * failure message, so a new case is a new row. The expected pieces are views of string literals,
 * which outlive the comparisons.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vantry {
namespace textTest {
namespace {

using Views = std::vector<std::string_view>;

// Both splitters run on the same row to show where they part: "a,,b" gives three fields with an
// empty one in the middle, but two non-empty pieces. There is one field more than there are
// separators, so empty text still yields one empty field and "," yields two. Neither splitter
// trims, as the blanks kept around "a" and "b" show.
TEST(TextTest, SplittingKeepsOrDropsEmptyPiecesAsEachSplitterSays) {
    struct Case {
        std::string_view text;
        char separator;
        Views fields;
        Views nonEmpty;
    } cases[] = {
        {"", ',', {""}, {}},
        {"a", ',', {"a"}, {"a"}},
        {"a,b", ',', {"a", "b"}, {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}, {"a", "b"}},
        {"a,b,", ',', {"a", "b", ""}, {"a", "b"}},
        {",a", ',', {"", "a"}, {"a"}},
        {",", ',', {"", ""}, {}},
        {" a : b ", ':', {" a ", " b "}, {" a ", " b "}},
        {"1\t2\t\t4", '\t', {"1", "2", "", "4"}, {"1", "2", "4"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitFields(c.text, c.separator), c.fields) << c.text;
        EXPECT_EQ(splitNonEmpty(c.text, c.separator), c.nonEmpty) << c.text;
    }
}

TEST(TextTest, WordsAreTheRunsBetweenBlanksAndLinesDropTheirEnds) {
    struct WordCase {
        std::string_view text;
        Views words;
    } words[] = {
        {"", {}},
        {"   \t ", {}},
        {"eth0", {"eth0"}},
        {"  rx 12 \t tx  34 ", {"rx", "12", "tx", "34"}},
        {"a\nb", {"a\nb"}},
    };
    for (const auto& c : words) EXPECT_EQ(splitWords(c.text), c.words) << c.text;
    // A newline is no blank by default, so "a\nb" stays one word in the table above; it splits
    // here because the caller names its own set of blanks.
    EXPECT_EQ(splitWords("a\nb c", " \t\n"), (Views{"a", "b", "c"}));

    // The last word allowed takes the rest of the text unsplit. "a  b c " with 2 gives "a" and "b
    // c ", trailing blank included, while with 4 the limit isn't reached and the trailing blank is
    // dropped. That keeps a name such as "my file.txt" whole when it is the third of 3. A limit of
    // 0 gives nothing.
    struct AtMostCase {
        std::string_view text;
        std::size_t most;
        Views words;
    } atMost[] = {
        {"a  b c ", 2, {"a", "b c "}},
        {"a  b c ", 3, {"a", "b", "c "}},
        {"a  b c ", 4, {"a", "b", "c"}},
        {"  -rw-r--r-- 12 my file.txt", 3, {"-rw-r--r--", "12", "my file.txt"}},
        {"a b", 1, {"a b"}},
        {"a b", 0, {}},
        {"   ", 2, {}},
        {"", 2, {}},
    };
    for (const auto& c : atMost) EXPECT_EQ(splitWordsAtMost(c.text, c.most), c.words) << c.text << " " << c.most;

    // A separator of several characters counts only as a whole: the four dashes between b and c
    // are two separators with an empty field between them, and the single dash in "a-b" is none.
    EXPECT_EQ(splitFields("a--b----c--", std::string_view("--")), (Views{"a", "b", "", "c", ""}));
    EXPECT_EQ(splitFields("a-b", std::string_view("--")), (Views{"a-b"}));
    EXPECT_EQ(splitFields("", std::string_view("--")), (Views{""}));

    // A newline ends a line and doesn't start another, so "one\n" is one line and "one\n\n" is
    // "one" and an empty one. The carriage return stays on its line for the caller to deal with.
    struct LineCase {
        std::string_view text;
        Views lines;
    } lines[] = {
        {"", {}},
        {"\n", {""}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\r\ntwo\r\n", {"one\r", "two\r"}},
        {"one\n\n", {"one", ""}},
    };
    for (const auto& c : lines) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(TextTest, AWholeNumberIsTheEntireTextOrNothing) {
    // Each text is read as two types, so one row can show a limit of one type that the other
    // doesn't have: 4294967296 fits the signed 64-bit value but is one too many for the unsigned
    // 32-bit one. A value out of range or a minus for the unsigned type gives nothing; it neither
    // wraps nor clamps. An allowed plus may stand once, directly before the digits.
    struct Case {
        std::string_view text;
        int base;
        PlusSign plus;
        std::optional<std::int64_t> signedValue;
        std::optional<std::uint32_t> unsignedValue;
    } cases[] = {
        {"0", 10, PlusSign::refused, 0, 0u},
        {"42", 10, PlusSign::refused, 42, 42u},
        {"-7", 10, PlusSign::refused, -7, std::nullopt},
        {"+7", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"+7", 10, PlusSign::allowed, 7, 7u},
        {"+-7", 10, PlusSign::allowed, std::nullopt, std::nullopt},
        {"++7", 10, PlusSign::allowed, std::nullopt, std::nullopt},
        {"+", 10, PlusSign::allowed, std::nullopt, std::nullopt},
        {"", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"-", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {" 42", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"42 ", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"42\n", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"4 2", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"42kB", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"4294967295", 10, PlusSign::refused, 4294967295, 4294967295u},
        {"4294967296", 10, PlusSign::refused, 4294967296, std::nullopt},
        {"9223372036854775807", 10, PlusSign::refused, std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {"9223372036854775808", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"-9223372036854775808", 10, PlusSign::refused, std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {"ff", 16, PlusSign::refused, 255, 255u},
        {"FF", 16, PlusSign::refused, 255, 255u},
        {"0x1f", 16, PlusSign::refused, std::nullopt, std::nullopt},
        {"ffffffff", 16, PlusSign::refused, 0xffffffff, 0xffffffffu},
        {"100000000", 16, PlusSign::refused, 0x100000000, std::nullopt},
        {"ff", 10, PlusSign::refused, std::nullopt, std::nullopt},
        {"007", 10, PlusSign::refused, 7, 7u},
    };
    for (const auto& c : cases) {
        // The base belongs in the label because "ff" appears twice, as 255 in base 16 and as no
        // number in base 10.
        const std::string label = std::string(c.text) + " base " + std::to_string(c.base);
        EXPECT_EQ(wholeNumber<std::int64_t>(c.text, c.base, c.plus), c.signedValue) << label;
        EXPECT_EQ(wholeNumber<std::uint32_t>(c.text, c.base, c.plus), c.unsignedValue) << label;
    }
}

TEST(TextTest, ALeadingNumberHandsBackWhatFollowsIt) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> value;
        // Compared only when a number was found; in the rows without a value it is a filler.
        std::string_view rest;
    } cases[] = {
        {"123 kB", 123, " kB"}, {"7", 7, ""},          {"kB", std::nullopt, ""},
        {"", std::nullopt, ""}, {" 5", std::nullopt, ""}, {"-5", std::nullopt, ""},
        {"18446744073709551616 kB", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto found = leadingWholeNumber<std::uint64_t>(c.text);
        // Has to stop the test on a mismatch, since the lines below dereference both optionals.
        ASSERT_EQ(found.has_value(), c.value.has_value()) << c.text;
        if (!found) continue;
        EXPECT_EQ(found->value, *c.value) << c.text;
        EXPECT_EQ(found->rest, c.rest) << c.text;
    }
    // A signed type takes the minus as part of the number, whereas "-5" in the table gives nothing
    // for an unsigned one.
    const auto negative = leadingWholeNumber<int>("-12:30");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->value, -12);
    EXPECT_EQ(negative->rest, ":30");
}

TEST(TextTest, ADecimalNumberFollowsTheSameTerms) {
    struct Case {
        std::string_view text;
        PlusSign plus;
        // Exact comparison works here because the parsed text and the literal round to the same
        // double. 1e999 exceeds a double's range and gives nothing instead of infinity.
        std::optional<double> value;
    } cases[] = {
        {"1.5", PlusSign::refused, 1.5},    {"-0.25", PlusSign::refused, -0.25},
        {"2e3", PlusSign::refused, 2000.0}, {"+1.5", PlusSign::refused, std::nullopt},
        {"+1.5", PlusSign::allowed, 1.5},   {"+-1", PlusSign::allowed, std::nullopt},
        {"", PlusSign::refused, std::nullopt}, {"1.5 ", PlusSign::refused, std::nullopt},
        {"1,5", PlusSign::refused, std::nullopt}, {"1e999", PlusSign::refused, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decimalNumber(c.text, c.plus), c.value) << c.text;

    // Reading stops at the first character that can't continue the number, so "-3dBm" leaves
    // "dBm". A leading blank is not skipped.
    struct LeadingCase {
        std::string_view text;
        std::optional<double> value;
        std::string_view rest;
    } leading[] = {
        {"0.42 avg60=1", 0.42, " avg60=1"}, {"-3dBm", -3.0, "dBm"}, {"7", 7.0, ""},
        {"dBm", std::nullopt, ""},          {"", std::nullopt, ""},  {" 1", std::nullopt, ""},
    };
    for (const auto& c : leading) {
        const auto found = leadingDecimalNumber(c.text);
        ASSERT_EQ(found.has_value(), c.value.has_value()) << c.text;
        if (!found) continue;
        EXPECT_EQ(found->value, *c.value) << c.text;
        EXPECT_EQ(found->rest, c.rest) << c.text;
    }
}

TEST(TextTest, TrimmingAndJoiningKeepTheMiddle) {
    EXPECT_EQ(trimmedView("  a b \n"), "a b");
    EXPECT_EQ(trimmedView(" \t\n"), "");
    // Repeated characters go from both ends, but the dash between a and b stays.
    EXPECT_EQ(trimmed("--a-b--", "-"), "a-b");
    // An empty piece still gets its separators, hence the two commas in a row.
    EXPECT_EQ(joinedWith({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(joinedWith({}, ", "), "");
}

}  // namespace
}  // namespace textTest
}  // namespace vantry
