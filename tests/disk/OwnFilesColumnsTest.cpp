// The own documents list shares its width among its columns: the names take
// the room, and a column no row fills (nothing found yet, no group offering
// a choice) gives way, so at the 1080 px window the
// names read instead of "r…t" beside empty columns at their ideal widths.
#include "DiskTestSupport.h"

#include "disk/views/DiskOwnFilesTable.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace ownFilesColumnsTest {
namespace {

using test::candidate;

struct Filled {
    bool findings = false;
    bool choice = false;
    bool opened = false;
    const char* choiceTitle = "Keep One";
};

// Two copies of a report under their heading, filled as the case says.
std::vector<OwnFilesGroupRows> copies(Filled filled) {
    OwnFilesGroupRows group;
    OwnFileGroup family{"copies", "report.txt", OwnFileGroup::Kind::copies, {}, std::nullopt};
    group.heading.id = "group:copies";
    group.heading.content = family;
    group.heading.name = "report.txt";
    if (filled.findings) group.heading.finding = "2 copies, same file";
    if (filled.choice) group.heading.decision = OwnFileDecision{filled.choiceTitle, "report.txt", {}};
    for (const char* path : {"/h/Documents/report.txt", "/h/Documents/report copy.txt"}) {
        OwnFilesRow row;
        row.id = path;
        row.content = candidate(path, 4096);
        row.name = row.id.substr(row.id.rfind('/') + 1);
        row.bytes = 4096;
        if (filled.opened) row.lastOpened = LastOpened::at(Date{} + std::chrono::hours(24 * 365 * 50));
        group.files.push_back(row);
    }
    return {group};
}

TEST(OwnFilesColumns, TheNamesTakeTheRoomAndEmptyColumnsGiveWay) {
    test::ensureApp();
    const struct {
        const char* name;
        Filled filled;
        int width;
        std::vector<int> sections;  // Name, What Vantry found, Last opened, Size, the choice
    } cases[] = {
        // The list's share of the 1080 px window beside a shown inspector: a
        // column is never narrower than its heading with its sort mark ("What
        // Vantry found" 152, "Last opened" 107 here), so every one is at its
        // least and the list scrolls sideways.
        {"nothing found yet, no choice, never opened", {}, 610, {180, 152, 107, 70, 110}},
        // A dash for a date never seen is still a date shown: that column
        // keeps its ideal, here its heading.
        {"nothing found yet, a little wider", {}, 800, {347, 152, 107, 84, 110}},
        // 59 short of the ideals: the findings, the sizes and the choice give
        // 48, 14 and 58 each by the same share.
        {"everything filled, as wide: the others give way before the names", {true, true, true}, 800,
         {300, 176, 107, 77, 140}},
        {"a wide list, no choice offered", {true, false, true}, 1000, {499, 200, 107, 84, 110}},
        {"a wide list, everything filled", {true, true, true}, 1000, {441, 200, 107, 84, 168}},
    };
    for (const auto& c : cases) {
        std::set<std::string> selection;
        DiskFileSortOrder sort;
        std::set<std::string> expanded{"group:copies"};
        DiskOwnFilesTable table(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort),
                                Binding<std::set<std::string>>::to(expanded), {});
        table.setGroups(copies(c.filled));
        table.resize(c.width, 400);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        ASSERT_EQ(table.tree()->viewport()->width(), c.width) << c.name;
        std::vector<int> sections;
        for (int column = 0; column < DiskOwnFilesModel::columns; ++column)
            sections.push_back(table.tree()->header()->sectionSize(column));
        EXPECT_EQ(sections, c.sections) << c.name;
    }
}

// A group's choice is a button in its cell: its column is never so narrow
// that the button cuts its title, however little room the list has.
TEST(OwnFilesColumns, AChoiceKeepsRoomForItsWholeTitle) {
    test::ensureApp();
    const char* longest = "Keep One, Review the Other Three";
    for (const int width : {500, 610, 1000}) {
        std::set<std::string> selection;
        DiskFileSortOrder sort;
        std::set<std::string> expanded;
        DiskOwnFilesTable table(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort),
                                Binding<std::set<std::string>>::to(expanded), {});
        table.setGroups(copies({true, true, false, longest}));
        table.resize(width, 300);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        const QRect button = table.decisionButtonRect("group:copies");
        const QFontMetrics metrics(kitFont(FontSpec{11}));
        EXPECT_GE(button.width(), metrics.horizontalAdvance(QString::fromUtf8(longest)) + 16) << width;
        const int column = table.tree()->header()->sectionSize(DiskOwnFilesModel::decision);
        EXPECT_LE(button.width() + 8, column) << width;
    }
}

}  // namespace
}  // namespace ownFilesColumnsTest
}  // namespace vantry
