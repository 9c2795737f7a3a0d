#include "DiskBrowserFixture.h"

#include "disk/DiskShownRows.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vantry {
namespace diskBrowserFramesTest {
namespace {

using namespace diskbrowsertest;

// Sections of `rows` files each, sizes falling so that a sort by size turns them round.
std::vector<DiskFileSection> manySections(int sections, int rows) {
    std::vector<DiskFileSection> made;
    for (int s = 0; s < sections; ++s) {
        std::vector<DiskFileRow> files;
        for (int r = 0; r < rows; ++r)
            files.push_back(fileRow("/d/s" + std::to_string(s) + "/f" + std::to_string(r) + ".bin", 1'000'000 - r));
        made.push_back(section("s" + std::to_string(s), std::move(files), "Part " + std::to_string(s)));
    }
    return made;
}

std::vector<std::string> pathsOf(const std::vector<DiskFileSection>& sections) {
    std::vector<std::string> paths;
    for (const auto& each : sections)
        for (const auto& row : each.rows) paths.push_back(row.path());
    return paths;
}

// MARK: The shared rows

TEST(DiskShownRowsTest, PlacesAcrossEmptySectionsAndAPathShownTwice) {
    std::vector<DiskFileSection> sections{section("empty", {}),
                                          section("a", {fileRow("/x/1", 1), fileRow("/x/2", 2)}),
                                          section("none", {}, std::nullopt),
                                          section("b", {fileRow("/x/3", 3), fileRow("/x/1", 1)}),
                                          section("tail", {})};
    const auto rows = DiskShownRows::make(sections, pathsOf(sections));
    struct Case {
        std::size_t position;
        DiskShownRows::Place place;
    };
    // An empty section starts where the next does; the next one owns the row.
    for (const Case& each : {Case{0, {1, 0}}, Case{1, {1, 1}}, Case{2, {3, 0}}, Case{3, {3, 1}}}) {
        SCOPED_TRACE(each.position);
        EXPECT_EQ(rows->placeAt(each.position), each.place);
    }
    EXPECT_EQ(rows->positionOf("/x/1"), 0u);
    EXPECT_EQ(rows->positionsOf("/x/1"), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(rows->positionOf("/x/3"), 2u);
    EXPECT_FALSE(rows->positionOf("/x/4").has_value());
    EXPECT_TRUE(rows->positionsOf("/x/4").empty());
    // The first row with a path is the one in the first section that has it.
    EXPECT_EQ(rows->rowFor("/x/1"), &rows->sections()[1].rows[0]);
    EXPECT_EQ(rows->sectionStart(3), 2u);
    EXPECT_FALSE(rows->anySubtitle());
    EXPECT_FALSE(rows->anyReason());
}

// MARK: The list's first frame

TEST(DiskBrowserFramesTest, TheListLaysOutAScreenfulFirstAndEveryRowOnTheNextFrame) {
    test::ensureApp();
    std::set<std::string> selection{"/d/s2/f700.bin"};
    DiskFileSortOrder sort;
    DiskFileList list(Binding<std::set<std::string>>::to(selection), Binding<DiskFileSortOrder>::to(sort), {});
    list.resize(800, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const auto sections = manySections(3, 1000);
    list.setContent(DiskShownRows::make(sections, pathsOf(sections)));
    DiskFileListModel* model = list.model();
    ASSERT_FALSE(list.hasSettled());
    EXPECT_EQ(model->tableRows(), 3003);
    EXPECT_LT(model->rowCount(), 200);
    EXPECT_GE(model->rowCount() * 30, list.table()->viewport()->height());
    // Look-ups answer for rows not laid out yet; the table shows only what it has.
    const int far = model->rowOf("/d/s2/f700.bin");
    EXPECT_EQ(far, 2 * 1001 + 1 + 700);
    ASSERT_NE(model->fileAt(far), nullptr);
    EXPECT_EQ(model->fileAt(far)->path(), "/d/s2/f700.bin");
    EXPECT_NE(model->headingAt(1001), nullptr);
    EXPECT_TRUE(list.tableSelection().empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasSettled(); }, 10'000));
    EXPECT_EQ(model->rowCount(), 3003);
    EXPECT_EQ(list.tableSelection(), selection);
    // Headings that joined late still run across the row.
    EXPECT_TRUE(list.table()->isFirstColumnSpanned(2002, {}));
    EXPECT_FALSE(list.table()->isFirstColumnSpanned(2003, {}));
    // Scrolling to the end reaches the last row.
    list.table()->scrollToBottom();
    const QRect last = list.table()->visualRect(model->index(3002, 0));
    EXPECT_TRUE(list.table()->viewport()->rect().contains(last.center()));
    EXPECT_EQ(list.table()->indexAt(last.center()).row(), 3002);
    EXPECT_EQ(model->fileAt(3002)->path(), "/d/s2/f999.bin");
    // New rows keep the place scrolled to.
    list.table()->scrollTo(model->index(2500, 0), QAbstractItemView::PositionAtTop);
    const int topBefore = list.table()->indexAt({0, 0}).row();
    ASSERT_GT(topBefore, 2000);
    list.setContent(DiskShownRows::make(sections, pathsOf(sections)));
    EXPECT_FALSE(list.hasSettled());
    EXPECT_EQ(list.table()->indexAt({0, 0}).row(), topBefore);
    // Rows from the top start again from a screenful.
    list.table()->scrollToTop();
    const auto fewer = manySections(2, 1000);
    list.setContent(DiskShownRows::make(fewer, pathsOf(fewer)));
    EXPECT_FALSE(list.hasSettled());
    EXPECT_TRUE(list.tableSelection().empty());
}

TEST(DiskBrowserFramesTest, ASortAskedBeforeTheRestIsLaidOutOrdersEveryRow) {
    test::ensureApp();
    BrowserHarness harness(manySections(3, 1000));
    QWidget* viewport = harness.table()->viewport();
    // No frame is painted, so the rows beyond the first screen stay out.
    viewport->setUpdatesEnabled(false);
    int applied = harness.browser->resolutionsApplied();
    harness.browser->setRevision(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->resolutionsApplied() > applied; }, 60'000));
    DiskFileList* list = harness.browser->list();
    ASSERT_FALSE(list->hasSettled());

    applied = harness.browser->resolutionsApplied();
    QHeaderView* header = harness.table()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(DiskFileListModel::size) + 10, header->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->resolutionsApplied() > applied; }, 60'000));
    EXPECT_FALSE(list->hasSettled());
    viewport->setUpdatesEnabled(true);
    viewport->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasSettled(); }, 10'000));

    DiskFileListModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 3003);
    // Every section smallest first, down to its last row.
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const int heading = s * 1001;
        ASSERT_NE(model->headingAt(heading), nullptr);
        EXPECT_EQ(model->fileAt(heading + 1)->path(), "/d/s" + std::to_string(s) + "/f999.bin");
        EXPECT_EQ(model->fileAt(heading + 1000)->path(), "/d/s" + std::to_string(s) + "/f0.bin");
        for (int row = heading + 2; row <= heading + 1000; ++row)
            ASSERT_LE(model->fileAt(row - 1)->bytes(), model->fileAt(row)->bytes());
    }
    EXPECT_EQ(harness.browser->status().total, 3000);
}

TEST(DiskBrowserFramesTest, ASelectionMadeInTheListKeepsWhatItDoesNotShow) {
    test::ensureApp();
    BrowserHarness harness(manySections(2, 500));
    harness.selection.paths = {"/elsewhere/kept", "/d/s1/f400.bin"};
    harness.browser->selectionChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->list()->hasSettled(); }, 10'000));
    harness.click("/d/s0/f3.bin");
    // The click replaces what the list shows and leaves the rest alone.
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/elsewhere/kept", "/d/s0/f3.bin"}));
    EXPECT_EQ(harness.browser->status().selected, 1);
}

// MARK: The icon grid over shared rows

TEST(DiskBrowserFramesTest, TheGridFindsTilesOfLaterSectionsAndAPathsFirstTile) {
    test::ensureApp();
    std::set<std::string> selection;
    DiskFileGrid grid(Binding<std::set<std::string>>::to(selection), {});
    grid.resize(480, 600);
    grid.show();
    std::vector<DiskFileSection> sections{section("a", {fileRow("/g/1", 1), fileRow("/g/2", 2)}),
                                          section("b", {fileRow("/g/3", 3), fileRow("/g/1", 1)})};
    grid.setContent(DiskShownRows::make(sections, pathsOf(sections)));
    const QRect first = grid.tileViewportRect("/g/1");
    const QRect third = grid.tileViewportRect("/g/3");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(third.isEmpty());
    // The second section starts below the first, and a path shown twice answers its first tile.
    EXPECT_GT(third.top(), first.bottom());
    EXPECT_EQ(grid.pathAt(first.center()), "/g/1");
    EXPECT_EQ(grid.pathAt(third.center()), "/g/3");
    EXPECT_EQ(grid.pathAt(third.center() + QPoint(third.width() + 12, 0)), "/g/1");
    // Right from the third tile moves to the fourth; from there a move
    // starts at the path's first tile.
    grid.select("/g/3", GridSelectionRules::Modifier::none);
    ASSERT_TRUE(grid.handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(selection, (std::set<std::string>{"/g/1"}));
    EXPECT_EQ(grid.anchor(), "/g/1");
    ASSERT_TRUE(grid.handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(selection, (std::set<std::string>{"/g/2"}));
    grid.select("/g/3", GridSelectionRules::Modifier::none);
    EXPECT_FALSE(grid.handleKey(Qt::Key_Up, {}));
}

}  // namespace
}  // namespace diskBrowserFramesTest
}  // namespace vantry
