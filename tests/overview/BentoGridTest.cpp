#include "overview/BentoLattice.h"
#include "overview/BentoLayout.h"

#include <gtest/gtest.h>

namespace vantry {
namespace bentoGridTest {
namespace {

using enum WidgetSize;

TEST(BentoLattice, ColumnsByLane) {
    struct Case {
        double lane;
        int columns;
        double unit;
    };
    for (const auto& c : std::vector<Case>{{-5, 2, 0},
                                           {0, 2, 0},
                                           {629, 2, 304.5},
                                           {630, 3, (630 - 40) / 3.0},
                                           {889, 3, (889 - 40) / 3.0},
                                           {890, 4, (890 - 60) / 4.0},
                                           {1149, 4, (1149 - 60) / 4.0},
                                           {1150, 5, (1150 - 80) / 5.0},
                                           {1300, 5, 244},
                                           {5000, 5, (5000 - 80) / 5.0},
                                           {std::nan(""), 2, 0}}) {
        const BentoLattice lattice(c.lane);
        EXPECT_EQ(lattice.columns, c.columns) << c.lane;
        EXPECT_DOUBLE_EQ(lattice.unit, c.unit) << c.lane;
    }
    EXPECT_EQ(BentoLattice::height(0, 100), 0);
    EXPECT_EQ(BentoLattice::height(3, 0), 40);  // cells collapse, gaps stay
}

TEST(BentoLattice, CellUnderAPoint) {
    const BentoLattice lattice(1300);  // unit 244, pitch 264
    EXPECT_EQ(lattice.cell(0, 0, 2), (std::pair{0, 0}));
    EXPECT_EQ(lattice.cell(250, 10, 2), (std::pair{0, 0}));  // in the gap: the cell on the left
    EXPECT_EQ(lattice.cell(264, 264, 2), (std::pair{1, 1}));
    EXPECT_EQ(lattice.cell(1300, 0, 2), (std::pair{4, 0}));  // the right edge of the last column
    EXPECT_EQ(lattice.cell(1301, 0, 2), std::nullopt);
    EXPECT_EQ(lattice.cell(0, 508, 2), (std::pair{0, 1}));
    EXPECT_EQ(lattice.cell(0, 508.5, 2), std::nullopt);
    EXPECT_EQ(lattice.cell(-1, 0, 2), std::nullopt);
    EXPECT_EQ(lattice.cell(0, 0, 0), std::nullopt);
    EXPECT_EQ(BentoLattice(0).cell(0, 0, 1), std::nullopt);
}

TEST(BentoLattice, PlacedRectsShrinkTheUnitNotTheColumns) {
    const BentoLattice lattice(1300);
    EXPECT_EQ(placedRect(lattice, {1, 1, {2, 1}}, 1300), (BentoRect{264, 264, 508, 244}));
    // A narrower proposal shrinks the unit: 5 columns of 100 in 580.
    EXPECT_EQ(placedRect(lattice, {0, 0, {1, 2}}, 580), (BentoRect{0, 0, 100, 220}));
    // A wider one does not grow the board.
    EXPECT_EQ(placedRect(lattice, {0, 0, {1, 1}}, 2000).width, 244);
    // A banner on two columns is drawn two columns wide.
    const BentoLattice two(600);
    EXPECT_EQ(placedRect(two, {0, 0, span(banner)}, 600).width, 600);
}

using Layout = BentoLayout<char>;

Layout pack(std::vector<std::pair<char, WidgetSize>> items, int columns) {
    std::vector<std::pair<char, BentoSpan>> spans;
    for (const auto& [id, size] : items) spans.emplace_back(id, span(size));
    return Layout::pack(spans, columns);
}

TEST(BentoPacking, FirstFitTables) {
    struct Case {
        std::string name;
        std::vector<std::pair<char, WidgetSize>> items;
        int columns;
        std::vector<Layout::Slot> placed;
        int rows;
    };
    const std::vector<Case> cases{
        {"wide then smalls", {{'w', wide}, {'a', small}, {'b', small}, {'c', small}}, 3,
         {{'w', {2, 1}, 0, 0}, {'a', {1, 1}, 2, 0}, {'b', {1, 1}, 0, 1}, {'c', {1, 1}, 1, 1}}, 2},
        {"large, wide, small", {{'L', large}, {'w', wide}, {'s', small}}, 3,
         {{'L', {2, 2}, 0, 0}, {'w', {2, 1}, 0, 2}, {'s', {1, 1}, 2, 0}}, 3},
        {"tall, wide, small", {{'t', tall}, {'w', wide}, {'s', small}}, 2,
         {{'t', {1, 2}, 0, 0}, {'w', {2, 1}, 0, 2}, {'s', {1, 1}, 1, 0}}, 3},
        {"banner on two columns", {{'b', banner}}, 2, {{'b', {2, 1}, 0, 0}}, 1},
        {"no items", {}, 4, {}, 0},
    };
    for (const auto& c : cases) {
        const Layout layout = pack(c.items, c.columns);
        EXPECT_EQ(layout.placed, c.placed) << c.name;
        EXPECT_EQ(layout.rows, c.rows) << c.name;
        EXPECT_EQ(layout.columns, c.columns) << c.name;
    }
    const Layout none = Layout::pack({{'a', {1, 1}}}, 0);
    EXPECT_TRUE(none.placed.empty());
    EXPECT_EQ(none.columns, 0);
    EXPECT_EQ(none.rows, 0);
    const Layout odd = Layout::pack({{'z', {0, -3}}}, 3);
    EXPECT_EQ(odd.placed.front().span, (BentoSpan{1, 1}));
}

TEST(BentoPacking, BoardUsesAllowedStoredSizes) {
    const auto layout = boardLayout({BentoWidget::battery, BentoWidget::space, BentoWidget::thisMac},
                                    {{BentoWidget::battery, large}, {BentoWidget::space, large}}, 4);
    ASSERT_EQ(layout.placed.size(), 3u);
    EXPECT_EQ(layout.placed[0].span, (BentoSpan{1, 1}));  // battery cannot be large
    EXPECT_EQ(layout.placed[1].span, (BentoSpan{2, 2}));
    EXPECT_EQ(layout.placed[2].span, (BentoSpan{2, 1}));  // its default, wide
    EXPECT_EQ(layout.placed[2].column, 0);
    EXPECT_EQ(layout.placed[2].row, 2);
}

}  // namespace
}  // namespace bentoGridTest
}  // namespace vantry
