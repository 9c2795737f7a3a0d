#include "DiskBrowserFixture.h"

#include "disk/DiskBrowserStatus.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskFolderTree.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileList.h"

#include <gtest/gtest.h>

namespace vantry {
namespace diskBrowserRulesTest {
namespace {

using namespace diskbrowsertest;

// MARK: The status bar's numbers and words

// A count in the locale's digits with its grouping.
std::string grouped(std::int64_t count) { return formatCountMessage("{count, number, integer}", count); }

TEST(DiskBrowserStatusTest, CountsEveryInputRowOnceForEitherSet) {
    const DiskBrowserStatusIndex index({section("a", {fileRow("/d/a", 100), fileRow("/d/b", 50, true)}),
                                        section("b", {fileRow("/d/c", 7), fileRow("/d/a", 100)})});
    struct Case {
        DiskSelection selection;
        DiskBrowserStatus expected;
    };
    const std::vector<Case> cases{
        {{}, {4, 2, 0, 0, false}},
        {{{"/d/c"}, {}}, {4, 2, 1, 7, false}},
        // A path in two rows counts twice; one in both sets counts once per row.
        {{{"/d/a"}, {"/d/a"}}, {4, 2, 2, 200, false}},
        {{{}, {"/d/b"}}, {4, 2, 1, 50, true}},
        {{{"/elsewhere"}, {}}, {4, 2, 0, 0, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(index.status(2, c.selection), c.expected);
}

TEST(DiskBrowserStatusTest, SummaryWording) {
    struct Case {
        DiskBrowserStatus status;
        std::string text;
    };
    const std::vector<Case> cases{
        {{0, 0, 0, 0, false}, "0 items"},
        {{1234, 1234, 0, 0, false}, grouped(1234) + " items"},
        {{12, 3, 0, 0, false}, "3 of 12 items"},
        {{12, 12, 2, 2'000'000, false}, "12 items \u00b7 2 selected \u00b7 2 MB"},
        {{12, 12, 1, -5, true}, "12 items \u00b7 1 selected \u00b7 0 bytes so far"},
    };
    for (const Case& c : cases) EXPECT_EQ(statusSummary(c.status), c.text) << c.text;
}

// MARK: Folders, clicks on tiles, sorting

TEST(DiskFolderTreeTest, GroupsByParentLargestFirstThenByPath) {
    const auto folders =
        DiskFolderTree::folders({fileRow("/a/x", 10), fileRow("/b/y", 10), fileRow("/b/z", 5, true), fileRow("/c/w", 15),
                                 fileRow("/top", 1), fileRow("bare", 1)});
    ASSERT_EQ(folders.size(), 5u);
    EXPECT_EQ(folders[0].path, "/b");  // ties with /c at 15: path order
    EXPECT_EQ(folders[0].bytes, 15);   // an unknown size still adds its bytes
    EXPECT_EQ(folders[0].rows.size(), 2u);
    EXPECT_EQ(folders[1].path, "/c");
    EXPECT_EQ(folders[2].path, "/a");
    EXPECT_EQ(folders[3].path, "");
    EXPECT_EQ(folders[4].path, "/");
    EXPECT_EQ(folders[4].name, "/");
    EXPECT_EQ(DiskFolderTree::displayName("/home/ann/Downloads/"), "Downloads");
    EXPECT_EQ(DiskFolderTree::parentPath("/"), "/");
    EXPECT_TRUE(DiskFolderTree::folders({}).empty());
}

TEST(GridSelectionRulesTest, ClicksWithAndWithoutModifiers) {
    using Rules = GridSelectionRules;
    const std::vector<std::string> order{"a", "b", "c", "d"};
    EXPECT_EQ(Rules::click("b", Rules::Modifier::none, {"a", "c"}, "a", order), (Rules::Outcome{{"b"}, "b"}));
    EXPECT_EQ(Rules::click("b", Rules::Modifier::command, {"b"}, "a", order), (Rules::Outcome{{}, "b"}));
    // Ranges add to what is there and keep the anchor.
    EXPECT_EQ(Rules::click("d", Rules::Modifier::shift, {"a"}, "b", order), (Rules::Outcome{{"a", "b", "c", "d"}, "b"}));
    EXPECT_EQ(Rules::click("b", Rules::Modifier::shift, {"d"}, "b", order), (Rules::Outcome{{"b", "d"}, "b"}));
    // An anchor that left the grid makes a plain click.
    EXPECT_EQ(Rules::click("c", Rules::Modifier::shift, {"a"}, "gone", order), (Rules::Outcome{{"c"}, "c"}));
}

TEST(DiskFileSortTest, HeaderClicksKeepEarlierKeysAndMenuChoicesKeepOne) {
    using Key = DiskFileSortKey;
    const DiskFileSortOrder start{{Key::bytes, false}, {Key::name, true}};
    EXPECT_EQ(DiskFileList::sortAfterClick(start, Key::name),
              (DiskFileSortOrder{{Key::name, true}, {Key::bytes, false}}));
    EXPECT_EQ(DiskFileList::sortAfterClick(start, Key::bytes), (DiskFileSortOrder{{Key::bytes, true}, {Key::name, true}}));
    EXPECT_EQ(DiskFileList::sortAfterClick({}, Key::reason), (DiskFileSortOrder{{Key::reason, true}}));
    EXPECT_EQ(DiskBrowseControls::choosingKey(start, Key::name), (DiskFileSortOrder{{Key::name, false}}));
    EXPECT_EQ(DiskBrowseControls::choosingOrder({}, false), (DiskFileSortOrder{{Key::name, false}}));
    EXPECT_EQ(DiskBrowseControls::choosingKey({}, Key::bytes), (DiskFileSortOrder{{Key::bytes, true}}));
}

TEST(OpenSafetyTest, ProgramsAreNeverOpened) {
    struct Case {
        const char* mime;
        bool executable;
        const char* name;
        bool opens;
    };
    const std::vector<Case> cases{
        {"application/pdf", false, "report.pdf", true},
        {"image/png", false, "a.png", true},
        {"application/pdf", true, "report.pdf", false},
        {"application/x-shellscript", false, "go", false},
        {"application/x-desktop", false, "x.desktop", false},
        {"application/octet-stream", false, "Tool.AppImage", false},
        {"application/x-executable", false, "tool", false},
        {"text/plain", false, "install.sh", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opensAsDocument(c.mime, c.executable, c.name), c.opens) << c.name;
}

TEST(DiskFileRowTextTest, CellsAndMenuTitles) {
    EXPECT_EQ(DiskFileRowText::size(fileRow("/a", 5, true)), "\u2014");
    EXPECT_EQ(DiskFileRowText::size(fileRow("/a", -5)), DiskFileRowText::size(fileRow("/a", 0)));
    EXPECT_EQ(DiskFileRowText::date(fileRow("/a", 1)), "\u2014");
    EXPECT_EQ(DiskFileRowText::spokenDate(fileRow("/a", 1)), "No record");
    EXPECT_EQ(DiskFileRowText::previewSummary(fileRow("/home/ann/Downloads/a.zip", 5, true), "/home/ann"),
              "\u2014 \u00b7 ~/Downloads");
    EXPECT_EQ(DiskFileRowText::previewSummary(fileRow("/c.txt", 5, true), "/home/ann"), "\u2014 \u00b7 /");
    EXPECT_EQ(DiskFileRowText::quickLookTitle(1), "Preview");
    EXPECT_EQ(DiskFileRowText::quickLookTitle(1204), "Preview " + grouped(1204) + " Files");
    EXPECT_EQ(DiskFileRowText::keepTitle(3), "Keep 3 Files");
}

}  // namespace
}  // namespace diskBrowserRulesTest
}  // namespace vantry
