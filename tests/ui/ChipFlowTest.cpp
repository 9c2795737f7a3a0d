/*
 * Checks how chips are broken into lines and placed, first as plain arithmetic on sizes and then
 * through a layout with real widgets in a window. The arithmetic tests fix the rules: the gap
 * counts only between chips, and a line is as tall as its tallest chip. The layout test then
 * expects the same breaks and offsets from sizeHint, heightForWidth and setGeometry.
 */
#include "KitTesting.h"

#include "ui/ChipFlowGeometry.h"
#include "ui/views/ChipFlow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vantry {
namespace chipFlowTest {
namespace {

using ChipFlowGeometry::Line;
using ChipFlowGeometry::Point;
using ChipFlowGeometry::Size;

// No finite run of chips is longer than infinity, so nothing wraps.
constexpr double kOpen = std::numeric_limits<double>::infinity();

TEST(ChipFlowGeometry, BreaksLinesLikeWords) {
    // Three chips of 40 with two gaps of 4 need 40 * 3 + 4 * 2 = 128, so a width of 128 holds them
    // and 127 does not.
    const std::vector<Size> three{{40, 20}, {40, 20}, {40, 20}};
    const struct {
        const char* name;
        std::vector<Size> chips;
        double width;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {"nothing", {}, 100, {}},
        {"an open width is one line", three, kOpen, {{0, 1, 2}}},
        {"exactly fits", three, 128, {{0, 1, 2}}},
        {"one short wraps the third", three, 127, {{0, 1}, {2}}},
        {"a wide chip stands alone", {{30, 10}, {200, 10}, {30, 10}}, 100, {{0}, {1}, {2}}},
        {"the first chip never wraps", {{200, 10}}, 100, {{0}}},
    };
    for (const auto& c : cases) {
        const auto lines = ChipFlowGeometry::lines(c.chips, c.width, 4);
        // The sizes are compared first, and fatally, because the loop below indexes both lists
        // with the same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].indices, c.lines[i]) << c.name;
    }
    EXPECT_EQ(ChipFlowGeometry::lines(three, 128, 4)[0], (Line{{0, 1, 2}, 128, 20}));
}

TEST(ChipFlowGeometry, SizeAndPlacement) {
    EXPECT_EQ(ChipFlowGeometry::size({}, 100, 4, 4), (Size{0, 0}));
    EXPECT_EQ(ChipFlowGeometry::size({{40, 20}, {40, 20}, {40, 20}}, kOpen, 4, 4), (Size{128, 20}));
    // A chip wider than the width: the reported width is held to the width.
    EXPECT_EQ(ChipFlowGeometry::size({{30, 10}, {200, 12}}, 100, 4, 4), (Size{100, 26}));

    // Lines of 20 and 24 with 4 between; the short chip of the second line
    // sits centred in it, 4 below its top.
    const std::vector<Size> chips{{50, 20}, {50, 24}, {30, 16}};
    EXPECT_EQ(ChipFlowGeometry::size(chips, 90, 6, 4), (Size{86, 48}));
    // The first two chips need 50 + 6 + 50 = 106, more than 90, so the second opens a line at y =
    // 5 + 20 + 4 = 29. The third starts at x = 10 + 50 + 6 = 66 and drops (24 - 16) / 2 = 4, to
    // 33.
    const auto placed = ChipFlowGeometry::placements(chips, {10, 5}, 90, 6, 4);
    EXPECT_EQ(placed[0], (Point{10, 5}));
    EXPECT_EQ(placed[1], (Point{10, 29}));
    EXPECT_EQ(placed[2], (Point{66, 33}));
    const auto twoOnALine = ChipFlowGeometry::placements({{50, 24}, {30, 16}}, {0, 0}, 100, 6, 4);
    EXPECT_EQ(twoOnALine[1], (Point{56, 4}));
}

class FixedChip : public QWidget {
public:
    explicit FixedChip(QSize size) : size_(size) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return size_; }

private:
    QSize size_;
};

TEST(ChipFlowLayout, PlacesChipsAndTakesTheHeightOfItsLines) {
    // Qt needs its application object before the first QWidget is made.
    test::ensureApp();
    auto holder = std::make_unique<QWidget>();
    auto* flow = new ChipFlow(4, 6, holder.get());
    std::vector<QWidget*> chips;
    for (int width : {40, 40, 40, 70}) {
        chips.push_back(new FixedChip(QSize(width, 20)));
        flow->addWidget(chips.back());
    }
    auto* hidden = new FixedChip(QSize(500, 50));
    flow->addWidget(hidden);
    hidden->hide();

    EXPECT_TRUE(flow->hasHeightForWidth());
    // Asked before the holder is shown, so chips that are merely not visible yet must count, while
    // the one hidden by hand must not.
    EXPECT_EQ(flow->sizeHint(), QSize(40 * 3 + 70 + 12, 20));  // one line; the hidden chip takes no place
    EXPECT_EQ(flow->heightForWidth(128), 20 + 6 + 20);
    EXPECT_EQ(flow->minimumSize().width(), 70);  // the widest shown chip

    holder->resize(128, 46);
    holder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(holder.get()));
    // Laying out by hand makes the rectangles below independent of the size the window really got.
    flow->setGeometry(QRect(0, 0, 128, 46));
    EXPECT_EQ(chips[0]->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(chips[2]->geometry(), QRect(88, 0, 40, 20));
    // Three chips fill 128 exactly, so the fourth starts a line at y = 20 + 6 = 26.
    EXPECT_EQ(chips[3]->geometry(), QRect(0, 26, 70, 20));
    EXPECT_EQ(flow->lines(127).size(), 2u);
    EXPECT_EQ(flow->lines(127)[0].indices, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace chipFlowTest
}  // namespace vantry
