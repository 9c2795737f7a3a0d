#include "DiskBrowserFixture.h"

#include "disk/DiskFileRowText.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/DiskGridLayout.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace diskFileGridTest {
namespace {

using namespace diskbrowsertest;

// MARK: The icon grid

TEST(DiskGridLayoutTest, ColumnsFromWidthAndPlacesAcrossSections) {
    EXPECT_EQ(DiskGridLayout::columnCount(0), 1);
    EXPECT_EQ(DiskGridLayout::columnCount(48), 1);
    EXPECT_EQ(DiskGridLayout::columnCount(336), 2);
    EXPECT_EQ(DiskGridLayout::columnCount(480), 3);
    const DiskGridLayout layout(480, {{true, 4}, {false, 2}});
    ASSERT_EQ(layout.columns(), 3);
    // The fourth tile wraps to a second row; the next section starts below it.
    const auto fourth = layout.tileRect({0, 3});
    EXPECT_EQ(fourth.x, DiskGridLayout::kSideMargin);
    EXPECT_EQ(fourth.y, DiskGridLayout::kHeaderHeight + DiskGridLayout::kTileHeight + DiskGridLayout::kSpacing);
    const auto next = layout.tileRect({1, 0});
    EXPECT_EQ(next.y, fourth.y + DiskGridLayout::kTileHeight + DiskGridLayout::kSectionSpacing);
    EXPECT_EQ(layout.tileAt(fourth.x + 5, fourth.y + 5), (DiskGridLayout::Place{0, 3}));
    EXPECT_FALSE(layout.tileAt(5, 5).has_value());
    // While the first section scrolls under the top, its header stays pinned.
    ASSERT_TRUE(layout.pinnedHeader(100).has_value());
    EXPECT_EQ(layout.pinnedHeader(100)->first, 0);
    EXPECT_FALSE(layout.pinnedHeader(next.y).has_value());  // the second has no header
}

TEST(DiskFileGridTest, ArrowKeysMoveInTwoDimensionsAndShiftExtends) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::icons);
    DiskFileGrid* grid = harness.browser->grid();
    ASSERT_NE(grid, nullptr);
    grid->resize(4 * 144 + 48 - 12 + 20, 500);  // four columns
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->layoutNow().columns() == 4; }, 10'000));
    auto tile = [](int index) { return "/g/tile" + std::to_string(index) + ".txt"; };
    // No selection, no anchor: Right starts from the first tile.
    EXPECT_TRUE(grid->handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(2)}));
    EXPECT_TRUE(grid->handleKey(Qt::Key_Down, {}));
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(6)}));
    EXPECT_TRUE(grid->handleKey(Qt::Key_Right, {}));
    EXPECT_FALSE(grid->handleKey(Qt::Key_Down, {}));  // from the seventh, four ahead is past the tenth
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(7)}));
    grid->select(tile(3), GridSelectionRules::Modifier::none);
    EXPECT_FALSE(grid->handleKey(Qt::Key_Up, {}));
    grid->select(tile(9), GridSelectionRules::Modifier::command);
    grid->select(tile(7), GridSelectionRules::Modifier::shift);
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(3), tile(7), tile(8), tile(9)}));
    EXPECT_EQ(grid->anchor(), tile(9));
    EXPECT_TRUE(grid->handleKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(harness.selection.paths.size(), 10u);
    EXPECT_TRUE(grid->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(harness.reviews.size(), 1u);
    EXPECT_EQ(DiskFileGrid::spokenTile(fileRow("/g/a.txt", 5, true)), "a.txt, \u2014");
}

TEST(DiskFileGridTest, MarqueeAfterScrollingSelectsWhatTheDrawnBandCovers) {
    test::ensureApp();
    std::vector<DiskFileRow> rows;
    for (int index = 0; index < 60; ++index) rows.push_back(fileRow("/m/f" + std::to_string(index), 1000));
    BrowserHarness harness({section("s", std::move(rows), std::nullopt)}, DiskBrowseView::icons);
    DiskFileGrid* grid = harness.browser->grid();
    grid->resize(700, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->verticalScrollBar()->maximum() > 500; }, 10'000));
    grid->verticalScrollBar()->setValue(500);
    harness.selection.paths = {"/m/f0"};
    harness.browser->selectionChanged();
    // Drag from empty space between columns down across the tiles in view.
    const QRect first = grid->tileViewportRect("/m/f" + std::to_string(grid->layoutNow().columns() * 3));
    const QPoint start(first.left() - 6, first.top() + 10);
    const QPoint end(first.right() - 10, first.bottom() + 40);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, grid->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    const QRect band = grid->drawnBand();
    ASSERT_FALSE(band.isEmpty());
    std::set<std::string> covered;
    for (int index = 0; index < 60; ++index) {
        const std::string path = "/m/f" + std::to_string(index);
        if (grid->tileViewportRect(path).intersects(band)) covered.insert(path);
    }
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, end);
    ASSERT_FALSE(covered.empty());
    EXPECT_EQ(harness.selection.paths, covered);  // a plain drag replaces f0
    EXPECT_TRUE(grid->drawnBand().isEmpty());
    // A click on empty space clears the selection and the anchor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(4, grid->viewport()->height() - 4));
    EXPECT_TRUE(harness.selection.paths.empty());
    EXPECT_FALSE(grid->anchor().has_value());
}

TEST(DiskFileGridTest, EachTileIsReadWithItsActions) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::icons);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(harness.browser->grid());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 10);
    QAccessibleInterface* third = grid->child(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text(QAccessible::Name).toStdString(), "tile3.txt, " + DiskFileRowText::size(fileRow("/x", 3000)));
    QAccessibleActionInterface* actions = third->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains("Add to Selection"));
    actions->doAction("Add to Selection");
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/g/tile3.txt"}));
    EXPECT_TRUE(third->state().selected);
    actions->doAction("Open");
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].second, "/g/tile3.txt");
}

}  // namespace
}  // namespace diskFileGridTest
}  // namespace vantry
