// Where a turned tile's parts go: every button whole inside the back's box
// at every size, what the tile says in the room left above the buttons.
#include "running/AppTileBackFit.h"

#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace appTileBackFitTest {
namespace {

constexpr double kSlack = 0.01;

bool within(const Rect& part, double width, double height) {
    return part.x >= -kSlack && part.y >= -kSlack && part.x + part.width <= width + kSlack &&
           part.y + part.height <= height + kSlack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - kSlack && b.x < a.x + a.width - kSlack && a.y < b.y + b.height - kSlack &&
           b.y < a.y + a.height - kSlack;
}

// A paused single tile at the board's least unit (a back of 119 by 119):
// Resume, Quit and the details button do not fit in one row, so Quit and
// the details button go under Resume, and the reading gives way to them; a
// double tile keeps one row and the lines its height holds.
TEST(AppTileBackFit, APausedSingleTileStacksItsPillsAndADoubleOneKeepsThemInARow) {
    AppTileBackFit::Regular single;
    single.width = 119;
    single.height = 119;
    single.nameHeight = 34;
    single.nameInset = 43;
    single.menuSide = 22;
    single.pills = {73, 50};
    single.blocks = {{10, 19, 1}, {1, 14, 1}, {5, 14, 1}};  // the reading's value and caption, a note
    const auto placed = AppTileBackFit::regular(single);
    EXPECT_TRUE(placed.fits);
    EXPECT_EQ(placed.rows, 2);
    EXPECT_EQ(placed.pills[0], (Rect{0, 61, 73, 26}));
    EXPECT_EQ(placed.pills[1], (Rect{0, 93, 50, 26}));
    EXPECT_EQ(placed.details, (Rect{97, 95, 22, 22}));
    // Between the name (34) and the actions less 6 (55) the value needs 10 + 19: nothing is shown.
    EXPECT_EQ(placed.lines, (std::vector<int>{0, 0, 0}));

    AppTileBackFit::Regular wide = single;
    wide.width = 2 * 151 + 16 - 32;
    wide.nameHeight = 40;
    wide.nameInset = 49;
    const auto row = AppTileBackFit::regular(wide);
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.pills[1], (Rect{79, 93, 50, 26}));
    // From 40 to 87: the value (29) and its caption (15), not the note (19).
    EXPECT_EQ(row.lines, (std::vector<int>{1, 1, 0}));
}

// A half tile at the board's least unit (151: a back of 119 by 35): the
// words do not fit beside the icon and the menu, so the pill shows its
// symbol, and the caption has no line of room above it.
TEST(AppTileBackFit, AHalfTileTooNarrowForTheWordShowsTheSymbol) {
    AppTileBackFit::Compact half;
    half.width = 119;
    half.height = 35;
    half.inset = 33;
    half.menuSide = 20;
    half.pillWidth = 63;
    half.captionLineHeight = 13;
    half.captionLines = 2;
    auto placed = AppTileBackFit::compact(half);
    EXPECT_TRUE(placed.fits);
    EXPECT_TRUE(placed.symbolPills);
    EXPECT_EQ(placed.pills[0], (Rect{33, 6.5, 22, 22}));
    EXPECT_EQ(placed.details, (Rect{75, 7.5, 20, 20}));
    EXPECT_EQ(placed.lines, (std::vector<int>{0}));

    half.width = 164;  // a wider tile: the word, and a line of caption above it
    half.height = 52;
    placed = AppTileBackFit::compact(half);
    EXPECT_FALSE(placed.symbolPills);
    EXPECT_EQ(placed.pills[0].width, 63);
    EXPECT_EQ(placed.lines, (std::vector<int>{2}));
}

VANTRY_PROPERTY(AppTileBackFit, ARegularBackKeepsEveryButtonWholeAndTheTextAboveThem, ()) {
    AppTileBackFit::Regular back;
    back.width = *rc::gen::inRange(100, 400);
    back.height = *rc::gen::inRange(100, 200);
    back.nameHeight = *rc::gen::element(24.0, 32.0, 34.0, 40.0);
    back.nameInset = *rc::gen::element(33.0, 36.0, 43.0, 49.0);
    back.menuSide = *rc::gen::element(0.0, 22.0);
    const int pills = *rc::gen::inRange(0, 3);
    for (int i = 0; i < pills; ++i) back.pills.push_back(*rc::gen::inRange(40, 95));
    back.pillFills = pills == 1 && *rc::gen::arbitrary<bool>();
    const int blocks = *rc::gen::inRange(0, 4);
    for (int i = 0; i < blocks; ++i) {
        back.blocks.push_back({static_cast<double>(*rc::gen::inRange(0, 11)), static_cast<double>(*rc::gen::inRange(11, 21)),
                               *rc::gen::inRange(1, 6)});
    }
    const auto placed = AppTileBackFit::regular(back);

    // Room for the actions, worked from the generated numbers.
    const double w = back.width;
    double needRows = 1;
    bool roomy = true;
    if (pills == 2) {
        const bool oneRow = back.pills[0] + back.pills[1] + 2 * back.gap + back.detailsSide <= w;
        needRows = oneRow ? 1 : 2;
        roomy = back.pills[1] + back.gap + back.detailsSide <= w && back.pills[0] <= w;
    } else if (pills == 1) {
        roomy = back.pills[0] + back.gap + back.detailsSide <= w;
    }
    roomy = roomy && back.nameHeight + needRows * back.pillHeight + (needRows - 1) * back.gap <= back.height;
    RC_ASSERT(placed.rows == static_cast<int>(needRows));
    if (!roomy) return;
    RC_ASSERT(placed.fits);
    RC_ASSERT(within(placed.details, w, back.height));
    RC_ASSERT(placed.pills.size() == back.pills.size());
    double actionsTop = placed.details.y;
    for (std::size_t i = 0; i < placed.pills.size(); ++i) {
        const Rect& pill = placed.pills[i];
        RC_ASSERT(within(pill, w, back.height));
        RC_ASSERT(pill.width >= back.pills[i] - kSlack);  // whole
        RC_ASSERT(!overlap(pill, placed.details));
        RC_ASSERT(!overlap(pill, placed.name));
        if (back.menuSide > 0) RC_ASSERT(!overlap(pill, placed.menu));
        for (std::size_t j = 0; j < i; ++j) RC_ASSERT(!overlap(pill, placed.pills[j]));
        actionsTop = std::min(actionsTop, pill.y);
    }
    // What the tile says: in order, under the name, above the actions; a
    // block cut short is the last one shown.
    RC_ASSERT(placed.lines.size() == back.blocks.size());
    bool ended = false;
    for (std::size_t i = 0; i < back.blocks.size(); ++i) {
        const int lines = placed.lines[i];
        RC_ASSERT(lines >= 0 && lines <= back.blocks[i].lines);
        if (ended) RC_ASSERT(lines == 0);
        if (lines == 0) {
            ended = ended || back.blocks[i].lineHeight > 0;
            continue;
        }
        const Rect& shown = placed.blocks[i];
        RC_ASSERT(shown.y >= back.nameHeight - kSlack);
        RC_ASSERT(shown.y + shown.height <= actionsTop - back.spacer + kSlack);
        ended = lines < back.blocks[i].lines;
    }
}

VANTRY_PROPERTY(AppTileBackFit, ACompactBackKeepsItsPillAndDetailsWholeBesideTheIcon, ()) {
    AppTileBackFit::Compact back;
    back.width = *rc::gen::inRange(90, 220);
    back.height = *rc::gen::inRange(24, 80);
    back.inset = *rc::gen::element(33.0, 36.0);
    back.menuSide = *rc::gen::element(0.0, 20.0);
    back.pillWidth = *rc::gen::element(0, 1) == 0 ? 0.0 : static_cast<double>(*rc::gen::inRange(38, 90));
    back.captionLineHeight = *rc::gen::inRange(11, 16);
    back.captionLines = *rc::gen::inRange(1, 5);
    const auto placed = AppTileBackFit::compact(back);

    const double middle = back.width - back.inset - (back.menuSide > 0 ? back.menuSide + back.menuGap : 0);
    const bool words = back.pillWidth + back.gap + back.detailsSide <= middle;
    RC_ASSERT(placed.symbolPills == (back.pillWidth > 0 && !words));
    const double pill = back.pillWidth == 0 ? 0 : words ? back.pillWidth : back.symbolSide + back.gap;
    if (pill + back.detailsSide > middle || back.height < back.pillHeight) return;
    RC_ASSERT(placed.fits);
    RC_ASSERT(within(placed.details, back.width, back.height));
    RC_ASSERT(placed.details.x >= back.inset - kSlack);
    if (back.menuSide > 0) RC_ASSERT(!overlap(placed.details, placed.menu));
    for (const Rect& shown : placed.pills) {
        RC_ASSERT(within(shown, back.width, back.height));
        RC_ASSERT(shown.x >= back.inset - kSlack);
        RC_ASSERT(shown.width >= (words ? back.pillWidth : back.symbolSide) - kSlack);
        RC_ASSERT(!overlap(shown, placed.details));
        if (back.menuSide > 0) RC_ASSERT(!overlap(shown, placed.menu));
    }
    const int lines = placed.lines[0];
    RC_ASSERT(lines >= 0 && lines <= std::min(back.captionLines, 2));
    if (lines > 0) {
        const Rect& caption = placed.blocks[0];
        RC_ASSERT(within(caption, back.width, back.height));
        RC_ASSERT(caption.y + caption.height <= placed.details.y + kSlack);
    }
}

}  // namespace
}  // namespace appTileBackFitTest
}  // namespace vantry
