/*
 * Pins down how a folder path is worded for display: the home folder turns into a tilde, long
 * names lose their front, and the result is reduced to its last two pieces. The crumbs test rests
 * on both earlier rules, so a change to the tilde or to the shortening shows up there too.
 */
#include "model/ScanCrumbs.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanCrumbsTest {
namespace {

// The home folder has to match whole path pieces: /home/anna begins with the letters of /home/ann
// and still stays as it is. An empty home replaces nothing.
TEST(ScanPlaceWordingTest, PathsBelowTheHomeReadFromTilde) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/Documents/Reports", "/home/ann", "~/Documents/Reports"},
        {"/home/anna/Documents", "/home/ann", "/home/anna/Documents"},
        {"/Applications", "/home/ann", "/Applications"},
        {"/home/ann/x", "", "/home/ann/x"},
    };
    for (const auto& [path, home, shown] : cases) EXPECT_EQ(ScanPlaceWording::path(path, home), shown) << path;
}

TEST(ScanPlaceWordingTest, LongNamesKeepTheirLastNineteenCharacters) {
    EXPECT_EQ(ScanPlaceWording::shortened("exactly-twenty-chars"), "exactly-twenty-chars");
    // Twenty-five characters become an ellipsis plus the last nineteen, twenty in all, the same
    // length as the longest name left uncut.
    EXPECT_EQ(ScanPlaceWording::shortened("a-folder-with-25-letters!"), "\u2026er-with-25-letters!");
    // Whitespace that would start the kept part goes; accents count as one
    // character each.
    EXPECT_EQ(ScanPlaceWording::shortened("abcdefg  klmnopqrstuvwxyzA"), "\u2026klmnopqrstuvwxyzA");
    // Twenty letters with a combining accent each are forty code points and sixty bytes, yet
    // nothing is cut.
    EXPECT_EQ(ScanPlaceWording::shortened("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
                                          "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"),
              "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
              "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301");
}

TEST(ScanCrumbsTest, TheLastTwoPiecesOfTheShownPath) {
    const std::string home = "/home/ann";
    EXPECT_EQ(ScanCrumbs::from("/home/ann/Documents/Reports", home), (ScanCrumbs{"Documents", "Reports"}));
    EXPECT_EQ(ScanCrumbs::from("/home/ann", home), (ScanCrumbs{std::nullopt, "~"}));
    EXPECT_EQ(ScanCrumbs::from("/home/ann/Documents", home), (ScanCrumbs{"~", "Documents"}));
    // Directly below the root, the slash itself is the parent. The root, an empty path and a
    // relative name have none.
    EXPECT_EQ(ScanCrumbs::from("/Applications", home), (ScanCrumbs{"/", "Applications"}));
    EXPECT_EQ(ScanCrumbs::from("/", home), (ScanCrumbs{std::nullopt, "/"}));
    EXPECT_EQ(ScanCrumbs::from("", home), (ScanCrumbs{std::nullopt, ""}));
    EXPECT_EQ(ScanCrumbs::from("relative", home), (ScanCrumbs{std::nullopt, "relative"}));
    // The parent is shortened as well, not just the last piece.
    EXPECT_EQ(ScanCrumbs::from("/var/a-folder-with-25-letters!/x", home),
              (ScanCrumbs{"\u2026er-with-25-letters!", "x"}));
}

}  // namespace
}  // namespace scanCrumbsTest
}  // namespace vantry
