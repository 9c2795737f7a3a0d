// The disk lists share their width so that text is cut only where no
// column has room for it: the file list's names take what an empty Reason
// column leaves (never below 150), its headings read whole, its reasons,
// dates and sizes whole before the names keep more than their least, and a
// cut finding takes the room the names leave empty beside it.
#include "DiskBrowserFixture.h"

#include "disk/DiskShownRows.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "support/GenLocales.h"
#include "support/TestEnvironment.h"
#include "ui/views/TextFit.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace diskColumnRoomTest {
namespace {

using namespace diskbrowsertest;

std::vector<int> sectionsOf(const QTreeView* tree, int columns) {
    std::vector<int> sections;
    for (int column = 0; column < columns; ++column) sections.push_back(tree->header()->sectionSize(column));
    return sections;
}

// The cuts drawn since the record was cleared, as "text -> shown".
QStringList cutsOf(QWidget* widget) {
    widget->grab();
    QStringList cuts;
    for (const TextMisfit& misfit : TextFit::misfits())
        if (misfit.kind == TextMisfit::Kind::elided) cuts << misfit.text + " -> " + misfit.shown;
    return cuts;
}

std::vector<DiskFileSection> screenshots(bool withReasons) {
    std::vector<DiskFileRow> rows;
    for (const char* minute : {"00", "01", "02", "03"}) {
        const std::string path = std::string("/h/Pictures/Screenshot from 2026-12-29 10-") + minute + "-00.png";
        rows.push_back(fileRow(path, 412'000, false,
                               withReasons ? std::optional<std::string>("Not opened in 3 years") : std::nullopt));
    }
    return {section("pictures", std::move(rows))};
}

TEST(DiskColumnRoom, TheFileListsNamesTakeTheRoomAndNeverGoBelowTheirLeast) {
    test::ensureApp();
    // The widths below are those of the C locale's figures, whatever the user's settings.
    test::ScopedLocale locale({.lang = "C"});
    const test::ScopedIcuDefault icu("C");
    const struct {
        const char* name;
        bool reasons;
        int width;
        std::vector<int> sections;  // Name, Reason, Last opened, Size
    } cases[] = {
        // "Last opened" is as wide as its heading with the sort mark (107),
        // a size as its widest ("999.9 GB", 84) while the names can give.
        {"a narrow list, no reason shown: the sizes whole, the names at their least", false, 420, {152, 84, 107, 77}},
        {"a narrow list with reasons: as much of them as the names can give", true, 420, {150, 99, 107, 64}},
        {"narrower than every least width: the names keep 150 and the list scrolls", false, 300, {150, 84, 107, 64}},
        {"wide, no reason shown: its column at its least, the names take the rest", false, 1000, {725, 84, 107, 84}},
        {"wide with reasons: every other column at its ideal", true, 1000, {629, 180, 107, 84}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> selection;
        DiskFileSortOrder sort;
        DiskFileList list(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort), {});
        const auto sections = screenshots(c.reasons);
        std::vector<std::string> paths;
        for (const auto& row : sections[0].rows) paths.push_back(row.path());
        list.setContent(DiskShownRows::make(sections, paths));
        list.resize(c.width, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        ASSERT_EQ(list.table()->viewport()->width(), c.width);
        EXPECT_EQ(sectionsOf(list.table(), DiskFileListModel::columns), c.sections);
        // With the room, the four screenshots read whole, not "Screens…00.png" four times.
        TextFit::clearMisfits();
        if (c.width >= 1000) {
            EXPECT_EQ(cutsOf(&list), QStringList{});
        }
    }
}

// A group of copies of plan.txt whose finding is `finding`, with its
// explanation and a choice to offer when `offered`.
OwnFilesGroupRows plans(const std::string& finding, bool offered) {
    OwnFilesGroupRows group;
    group.heading.id = "group:copies";
    group.heading.content = OwnFileGroup{"copies", "plan.txt", OwnFileGroup::Kind::copies, {}, std::nullopt};
    group.heading.name = "plan.txt";
    group.heading.finding = finding;
    if (!offered) return group;
    group.heading.explanation = "The three files have the same bytes.";
    group.heading.decision = OwnFileDecision{"Keep One", "plan.txt", {}};
    return group;
}

// A group's finding longer than its column's ideal, beside names that need
// far less: the finding takes the names' empty room and reads whole; with
// no room to give anywhere it is cut, and that cut is no fault.
TEST(DiskColumnRoom, ACutFindingTakesTheRoomTheNamesLeaveEmpty) {
    test::ensureApp();
    const std::string finding = "3 copies, same file, in 2 folders, the newest kept in Documents";
    for (const int width : {900, 1100}) {
        SCOPED_TRACE(width);
        std::set<std::string> selection;
        DiskFileSortOrder sort;
        std::set<std::string> expanded;
        DiskOwnFilesTable table(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort),
                                Binding<std::set<std::string>>::to(expanded), {});
        table.setGroups({plans(finding, true)});
        table.resize(width, 300);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        TextFit::clearMisfits();
        EXPECT_EQ(cutsOf(&table), QStringList{});
        const auto sections = sectionsOf(table.tree(), DiskOwnFilesModel::columns);
        EXPECT_GT(sections[DiskOwnFilesModel::finding], 200) << "the finding kept its ideal beside empty room";
        EXPECT_GE(sections[DiskOwnFilesModel::name], 180);
    }
    // At the least widths there is nothing to give: the cut is declared, not a fault.
    std::set<std::string> selection;
    DiskFileSortOrder sort;
    std::set<std::string> expanded;
    DiskOwnFilesTable table(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort),
                            Binding<std::set<std::string>>::to(expanded), {});
    table.setGroups({plans(finding, false)});
    table.resize(590, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    TextFit::clearMisfits();
    ASSERT_FALSE(cutsOf(&table).isEmpty());
    for (const TextMisfit& misfit : TextFit::misfits()) EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString();
}

}  // namespace
}  // namespace diskColumnRoomTest
}  // namespace vantry
