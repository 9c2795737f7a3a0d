/*
 * Pins the layouts that PopoverBoardPacking computes, mostly by flattening a plan into one line of
 * text and comparing it with a written expectation. packing() builds a packer whose title lookup
 * the test controls, first() supplies a prefix of a fixed widget order, and written() does the
 * flattening. Tables of cases run through compactPlan, expandedPlan and fitsOneColumn, while
 * plan() is checked by properties such as how many widgets are shown and hidden. The stretch and
 * id tests build their cells by hand and need no packer.
 */
#include "app/PopoverBoardPacking.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace vantry {
namespace popoverBoardPackingTest {
namespace {

using W = BentoWidget;

// Titles chosen per test, so a case states which widgets are long.
PopoverBoardPacking packing(std::map<W, std::string> titles = {}) {
    // The lambda keeps its own copy of the map, so the returned packer does not depend on the
    // caller's argument staying alive. A widget missing from the map gets "Short", five
    // characters, which fits one column.
    return PopoverBoardPacking([titles](W widget) {
        const auto found = titles.find(widget);
        return found != titles.end() ? found->second : std::string("Short");
    });
}

// "battery wide 0,0; door(3) small 1,3 | rows 2 hidden 3"
std::string written(const PopoverBoardPlan& plan) {
    std::ostringstream out;
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        const auto& cell = plan.cells[i];
        // The separator goes between cells only, so an empty plan is written as " | rows 1 hidden
        // 0" with its leading space.
        if (i) out << "; ";
        out << cell.id();
        if (const auto* door = std::get_if<PopoverCell::Door>(&cell.face)) out << "(" << door->count << ")";
        if (const auto* less = std::get_if<PopoverCell::ShowLess>(&cell.face)) out << "(" << less->count << ")";
        // Row is printed before column, although a PopoverCell is built the other way round: face,
        // size, column, row.
        out << " " << rawValue(cell.size) << " " << cell.row << "," << cell.column;
    }
    out << " | rows " << plan.rows << " hidden " << plan.hidden;
    return out.str();
}

// The expected strings name widgets in this order, so reordering the list breaks nearly every case
// below.
const std::vector<W> kSix{W::battery, W::apps, W::space, W::awake, W::speed, W::wifi};

// n must be 0 to 6: the iterator arithmetic is unchecked and would run past the end of kSix.
std::vector<W> first(std::size_t n) { return {kSix.begin(), kSix.begin() + static_cast<long>(n)}; }

// The board is four columns wide. With five widgets, battery and apps fill row 0 and space takes
// columns 0 and 1 of row 1. One slot is kept for the door, so awake goes small at 1,2 and the door
// at 1,3 counts the one widget left over.
TEST(PopoverBoardPacking, CollapsedShapes) {
    struct Case {
        const char* what;
        std::vector<W> widgets;
        bool allClear;
        std::string expected;
    };
    // Every title here is short, so a case differs from the next only in the number of widgets and
    // in whether the all-clear band takes row 0 and pushes the cards down.
    const std::vector<Case> cases{
        {"nothing, not clear", {}, false, " | rows 1 hidden 0"},
        {"nothing, all clear", {}, true, "all-clear band 0,0 | rows 1 hidden 0"},
        {"one becomes a band", first(1), false, "battery band 0,0 | rows 1 hidden 0"},
        {"two side by side", first(2), false, "battery wide 0,0; apps wide 0,2 | rows 1 hidden 0"},
        {"three: the third a band", first(3), false,
         "battery wide 0,0; apps wide 0,2; space band 1,0 | rows 2 hidden 0"},
        {"four: the fourth small, then widened", first(4), false,
         "battery wide 0,0; apps wide 0,2; space wide 1,0; awake wide 1,2 | rows 2 hidden 0"},
        {"five: a door for the rest", first(5), false,
         "battery wide 0,0; apps wide 0,2; space wide 1,0; awake small 1,2; door(1) small 1,3 | rows 2 hidden 1"},
        {"six: the door counts two", first(6), false,
         "battery wide 0,0; apps wide 0,2; space wide 1,0; awake small 1,2; door(2) small 1,3 | rows 2 hidden 2"},
        {"clear, one: its block widened to a band", first(1), true,
         "all-clear band 0,0; battery band 1,0 | rows 2 hidden 0"},
        {"clear, two: two slots stay empty", first(2), true,
         "all-clear band 0,0; battery block 1,0; apps wide 1,2 | rows 3 hidden 0"},
        {"clear, three", first(3), true,
         "all-clear band 0,0; battery block 1,0; apps wide 1,2; space wide 2,2 | rows 3 hidden 0"},
        {"clear, four: a door", first(4), true,
         "all-clear band 0,0; battery block 1,0; apps wide 1,2; space small 2,2; door(1) small 2,3 | rows 3 hidden 1"},
    };
    const auto pack = packing();
    for (const auto& c : cases) EXPECT_EQ(written(pack.compactPlan(c.widgets, c.allClear)), c.expected) << c.what;
}

// Expanded, nothing is hidden: short titles take one column each and show-less carries the number
// of widgets. Show-less needs at least two free columns. After three widgets only 0,3 is free, so
// it becomes a band on the next row, and after five it sits wide at 1,1. In the last case the long
// title needs two columns, so awake skips 0,3 and starts row 1.
TEST(PopoverBoardPacking, ExpandedShapes) {
    struct Case {
        const char* what;
        std::vector<W> widgets;
        std::map<W, std::string> titles;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"nothing: a lone show-less band", {}, {}, "show-less(0) band 0,0 | rows 1 hidden 0"},
        {"three: one slot is not enough", first(3), {},
         "battery small 0,0; apps small 0,1; space small 0,2; show-less(3) band 1,0 | rows 2 hidden 0"},
        {"four fill the row", first(4), {},
         "battery small 0,0; apps small 0,1; space small 0,2; awake small 0,3; show-less(4) band 1,0 | rows 2 hidden 0"},
        {"five: show-less beside the fifth", first(5), {},
         "battery small 0,0; apps small 0,1; space small 0,2; awake small 0,3; speed small 1,0; "
         "show-less(5) wide 1,1 | rows 2 hidden 0"},
        {"a wide widget never starts in the last column", first(4), {{W::awake, "Long title here"}},
         "battery small 0,0; apps small 0,1; space small 0,2; awake wide 1,0; show-less(4) wide 1,2 | rows 2 hidden 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(written(packing(c.titles).expandedPlan(c.widgets)), c.expected) << c.what;
}

// The limit is nine characters as a reader counts them, neither bytes nor code points. "Abcdefgh"
// with CR LF is ten of both, yet it fits because the line break counts once. The case with flags
// has twelve code points but nine visible characters.
TEST(PopoverBoardPacking, TitlesAreCountedAsReadersSeeThem) {
    struct Case {
        const char* what;
        std::string title;
        bool fits;
    };
    const std::vector<Case> cases{
        {"nine letters", "Abcdefghi", true},
        {"ten letters", "Abcdefghij", false},
        {"a line break of CR LF is one character", "Abcdefgh\r\n", true},
        // Nine characters, but "é" as e + U+0301 and two flags take 16 bytes more.
        {"nine with combining marks and flags", "Cafe\u0301s\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7xy", true},
        {"ten accented letters", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packing({{W::apps, c.title}}).fitsOneColumn(W::apps), c.fits) << c.what;
    }
}

TEST(PopoverBoardPacking, LongTitlesMeetingASingleSlotAreLeftOut) {
    // Three wide cards leave one slot before the reserve; every remaining
    // title is long, so none is placed and the door counts them.
    const std::map<W, std::string> titles{{W::awake, "Awake for long"}, {W::speed, "Speed of it all"}};
    // Only three of the five are placed, so hidden is 2. The slot no title fits is not left blank:
    // the door starts there, at 1,2, and is wide. With short titles the same five widgets give a
    // small awake and a door of 1.
    const auto plan = packing(titles).compactPlan(first(5), false);
    EXPECT_EQ(written(plan),
              "battery wide 0,0; apps wide 0,2; space wide 1,0; door(2) wide 1,2 | rows 2 hidden 2");
}

TEST(PopoverBoardPacking, ExcludedWidgetsAreNeverPlacedNorCounted) {
    const auto pack = packing();
    // Seven widgets less the two excluded leave the 5 that every count below relies on.
    const std::vector<W> all{W::battery, W::apps, W::space, W::awake, W::speed, W::wifi, W::bin};
    const std::vector<W> excluded{W::space, W::speed};
    for (bool expanded : {false, true}) {
        const auto plan = pack.plan(all, excluded, expanded, false);
        int readings = 0;
        for (const auto& cell : plan.cells) {
            if (const auto* reading = std::get_if<PopoverCell::Reading>(&cell.face)) {
                ++readings;
                EXPECT_NE(reading->widget, W::space);
                EXPECT_NE(reading->widget, W::speed);
            }
            if (const auto* door = std::get_if<PopoverCell::Door>(&cell.face)) {
                // The number on the door and the plan's own hidden count are separate values and
                // have to agree.
                EXPECT_EQ(door->count, plan.hidden);
            }
            if (const auto* less = std::get_if<PopoverCell::ShowLess>(&cell.face)) {
                // Show-less counts the widgets left after exclusion, 5, not the seven passed in.
                EXPECT_EQ(less->count, 5);
            }
            EXPECT_FALSE(std::holds_alternative<PopoverCell::AllClear>(cell.face)) << "something is excluded";
        }
        // How many are shown and how many hidden may differ between the two states, but together
        // they must account for each of the five once.
        EXPECT_EQ(readings + plan.hidden, 5) << expanded;
    }
    // Nothing needs the user: the collapsed board opens with the all-clear band.
    const auto clear = pack.plan(all, {}, false, true);
    // Stops the test here if the plan is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(clear.cells.empty());
    EXPECT_EQ(clear.cells.front().id(), "all-clear");
    // A task no card covers excludes nothing and still needs the user.
    for (const auto& cell : pack.plan(all, {}, false, false).cells)
        EXPECT_FALSE(std::holds_alternative<PopoverCell::AllClear>(cell.face)) << "a task is waiting";
    // Packing the same input twice must give equal plans, so the result may not depend on earlier
    // calls.
    EXPECT_EQ(pack.plan(all, excluded, false, false), pack.plan(all, excluded, false, false));
}

// A Line is a run of free slots: its row, its first column and its length. A cell grows only if it
// is in that row, ends exactly where the run starts, and the combined width is one that a size
// has.
TEST(PopoverBoardPacking, StretchWidensOnlyTheCellThatMeetsTheRun) {
    using Line = PopoverBoardPacking::Line;
    // Column 2, row 1: this cell ends where column 3 begins. The block below starts at column 0
    // and is two columns wide, so it ends where column 2 begins.
    const PopoverCell small{PopoverCell::Reading{W::apps}, PopoverSize::small, 2, 1};
    const PopoverCell block{PopoverCell::Reading{W::apps}, PopoverSize::block, 0, 1};
    EXPECT_EQ(PopoverBoardPacking::stretched(small, Line{1, 3, 1}).size, PopoverSize::wide);
    // Two columns plus two free ones make four, the width of a band. The result is one row tall,
    // although the block covered two.
    EXPECT_EQ(PopoverBoardPacking::stretched(block, Line{1, 2, 2}).size, PopoverSize::band);
    EXPECT_EQ(PopoverBoardPacking::stretched(small, Line{2, 3, 1}), small) << "another row";
    EXPECT_EQ(PopoverBoardPacking::stretched(small, Line{1, 3, 2}), small) << "a sum of 3";
    EXPECT_EQ(PopoverBoardPacking::stretched(block, Line{1, 3, 1}), block) << "a gap before the run";
}

// Size, position and count differ from cell to cell here and leave no trace in the id. That lets a
// card be found again under the same id after its cell has moved or been resized.
TEST(PopoverBoardPacking, CellIdsComeFromTheFaceAlone) {
    EXPECT_EQ((PopoverCell{PopoverCell::Reading{W::thisMac}, PopoverSize::band, 0, 2}.id()), "thisMac");
    EXPECT_EQ((PopoverCell{PopoverCell::Door{7}, PopoverSize::small, 1, 3}.id()), "door");
    EXPECT_EQ((PopoverCell{PopoverCell::ShowLess{2}, PopoverSize::wide, 3, 1}.id()), "show-less");
    EXPECT_EQ((PopoverCell{PopoverCell::AllClear{}, PopoverSize::band, 0, 0}.id()), "all-clear");
    EXPECT_EQ(enumFromRaw<PopoverSize>("slab"), PopoverSize::slab);
    // Unknown text gives nullopt rather than falling back to some default size.
    EXPECT_EQ(enumFromRaw<PopoverSize>("tall"), std::nullopt);
    // A board without cells still takes one row, in line with the "rows 1" of the empty plans
    // above.
    EXPECT_EQ(PopoverBoardPacking::rowsUsed({}, 3), 1);
}

}  // namespace
}  // namespace popoverBoardPackingTest
}  // namespace vantry
