#include "ui/CollectionGeometry.h"
#include "ui/CollectionSelection.h"

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace collectionGeometryTest {
namespace {

using Move = CollectionGeometry::Move;

TEST(CollectionGeometry, GridColumnsFitTheWidthBetweenTheirBounds) {
    struct Case {
        double width;
        CollectionGridColumns columns;
    };
    const Case cases[] = {
        {300, {2, 142}},   // two columns at 300 after the paddings
        {132, {1, 132}},   // exactly one minimum column
        {200, {1, 168}},   // one column never grows past 168
        {100, {1, 100}},   // too narrow still gets one column
        {280, {2, 132}},   // two minimum columns and their spacing
        {1000, {6, (1000 - 5 * 16) / 6.0}},
        {0, {1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectionGeometry::gridColumns(c.width), c.columns) << c.width;
    }
}

CollectionGeometry listOf(std::vector<CollectionGeometry::Section> sections, double width = 400) {
    return {std::move(sections), CollectionLayout::list, width, 40, 120};
}

TEST(CollectionGeometry, ListStacksHeadersAndRowsInsideTheStackPadding) {
    const CollectionGeometry geometry = listOf({{2, 30}, {0, 0}, {0, 25}, {3, 0}});
    EXPECT_EQ(geometry.headerRect(0), (CollectionRect{0, 12, 400, 30}));
    EXPECT_EQ(geometry.itemRect({0, 0}), (CollectionRect{16, 42, 368, 40}));
    EXPECT_EQ(geometry.itemRect({0, 1}).y, 82);
    // An untitled empty section takes no room; a titled empty one shows its header alone.
    EXPECT_EQ(geometry.sectionTop(1), geometry.sectionBottom(1));
    EXPECT_EQ(geometry.headerRect(2), (CollectionRect{0, 122, 400, 25}));
    EXPECT_EQ(geometry.itemRect({3, 0}).y, 147);
    EXPECT_EQ(geometry.contentHeight(), 147 + 3 * 40 + 12);
    EXPECT_EQ(geometry.itemCount(), 5);
}

TEST(CollectionGeometry, NoSectionsLeaveOnlyThePadding) {
    EXPECT_EQ(listOf({}).contentHeight(), 24);
    EXPECT_EQ(listOf({{0, 0}, {0, 0}}).contentHeight(), 24);
    EXPECT_TRUE(listOf({}).itemsIn(0, 1000).empty());
    EXPECT_FALSE(listOf({}).moved(std::nullopt, Move::down));
}

TEST(CollectionGeometry, GridPlacesCellsInRowsFromTheLeadingEdge) {
    // 348 wide less 48 of padding: two columns of 142.
    const CollectionGeometry geometry({{5, 20}}, CollectionLayout::grid, 348, 40, 100);
    EXPECT_EQ(geometry.columns().count, 2);
    EXPECT_EQ(geometry.itemRect({0, 0}), (CollectionRect{24, 32, 142, 100}));
    EXPECT_EQ(geometry.itemRect({0, 1}), (CollectionRect{24 + 158, 32, 142, 100}));
    EXPECT_EQ(geometry.itemRect({0, 4}), (CollectionRect{24, 32 + 2 * 116, 142, 100}));
    EXPECT_EQ(geometry.contentHeight(), 32 + 3 * 100 + 2 * 16 + 12);
}

TEST(CollectionGeometry, VisibleItemsAreOnlyThoseReachingIntoTheRange) {
    const CollectionGeometry list = listOf({{100000, 0}});
    const auto shown = list.itemsIn(12 + 40 * 500 + 5, 12 + 40 * 510);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), (CollectionItemRef{0, 500}));
    EXPECT_EQ(shown.back(), (CollectionItemRef{0, 509}));

    const CollectionGeometry grid({{7, 0}, {4, 30}}, CollectionLayout::grid, 348, 40, 100);
    // The gap under the first row of the first section holds nothing of it.
    const auto gap = grid.itemsIn(12 + 101, 12 + 115);
    EXPECT_TRUE(gap.empty());
    const auto second = grid.itemsIn(grid.sectionTop(1), grid.sectionTop(1) + 40);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], (CollectionItemRef{1, 0}));
}

TEST(CollectionGeometry, HitTestingFindsItemsAndMissesGaps) {
    const CollectionGeometry grid({{3, 0}}, CollectionLayout::grid, 348, 40, 100);
    EXPECT_EQ(grid.itemAt(30, 20), (CollectionItemRef{0, 0}));
    EXPECT_EQ(grid.itemAt(200, 20), (CollectionItemRef{0, 1}));
    EXPECT_FALSE(grid.itemAt(170, 20));   // between the columns
    EXPECT_FALSE(grid.itemAt(10, 20));    // in the leading padding
    EXPECT_FALSE(grid.itemAt(200, 140));  // no fourth item
    EXPECT_EQ(grid.itemAt(30, 140), (CollectionItemRef{0, 2}));
    const CollectionGeometry list = listOf({{2, 30}});
    EXPECT_FALSE(list.itemAt(100, 20));  // the header
    EXPECT_EQ(list.itemAt(100, 90), (CollectionItemRef{0, 1}));
    EXPECT_FALSE(list.itemAt(8, 90));  // outside the row's inset
}

TEST(CollectionGeometry, PinnedHeaderStaysAtTheTopUntilItsSectionEnds) {
    const CollectionGeometry geometry = listOf({{10, 30}, {10, 30}});
    EXPECT_EQ(geometry.pinnedHeaderTop(0, 0), 12);        // not yet scrolled past
    EXPECT_EQ(geometry.pinnedHeaderTop(0, 200), 200);     // pinned at the top edge
    const double end = geometry.sectionBottom(0);
    EXPECT_EQ(geometry.pinnedHeaderTop(0, end - 10), end - 30);  // pushed up by the section's end
    EXPECT_EQ(geometry.pinnedHeaderTop(1, end - 10), end);
}

TEST(CollectionGeometry, KeyboardMovesFollowTheLayout) {
    const CollectionGeometry list = listOf({{2, 0}, {0, 30}, {2, 0}});
    EXPECT_EQ(list.moved(std::nullopt, Move::right), (CollectionItemRef{0, 0}));
    EXPECT_EQ(list.moved(CollectionItemRef{0, 1}, Move::down), (CollectionItemRef{2, 0}));
    EXPECT_EQ(list.moved(CollectionItemRef{2, 0}, Move::up), (CollectionItemRef{0, 1}));
    EXPECT_EQ(list.moved(CollectionItemRef{2, 1}, Move::down), (CollectionItemRef{2, 1}));
    EXPECT_EQ(list.moved(CollectionItemRef{0, 1}, Move::left), (CollectionItemRef{0, 1}));
    EXPECT_EQ(list.moved(CollectionItemRef{0, 1}, Move::last), (CollectionItemRef{2, 1}));

    // Three columns: a section of 7 (rows of 3, 3, 1) then one of 2.
    const CollectionGeometry grid({{7, 0}, {2, 30}}, CollectionLayout::grid, 520, 40, 100);
    ASSERT_EQ(grid.columns().count, 3);
    struct Case {
        CollectionItemRef from;
        Move move;
        CollectionItemRef to;
    };
    const Case cases[] = {
        {{0, 0}, Move::down, {0, 3}},  {{0, 5}, Move::down, {0, 6}},  // shorter row below: its last item
        {{0, 6}, Move::down, {1, 0}},  {{0, 6}, Move::up, {0, 3}},    {{1, 1}, Move::up, {0, 6}},
        {{1, 0}, Move::up, {0, 6}},    {{0, 2}, Move::right, {0, 3}}, {{1, 0}, Move::left, {0, 6}},
        {{1, 1}, Move::down, {1, 1}},  {{0, 1}, Move::up, {0, 1}},    {{1, 1}, Move::first, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.moved(c.from, c.move), c.to) << c.from.section << ":" << c.from.index;
    }
}

TEST(CollectionGeometry, FlatIndicesSkipEmptySections) {
    const CollectionGeometry geometry = listOf({{2, 0}, {0, 0}, {3, 0}});
    EXPECT_EQ(geometry.flatIndex({2, 1}), 3);
    EXPECT_EQ(geometry.itemAtFlatIndex(2), (CollectionItemRef{2, 0}));
    EXPECT_EQ(geometry.itemAtFlatIndex(1), (CollectionItemRef{0, 1}));
}

TEST(CollectionSelection, ToggleTwiceRestoresAndDeleteActsOnlyOnListedItems) {
    const std::set<std::string> start{"a"};
    const auto once = CollectionSelection::toggled(start, std::string("b"));
    EXPECT_EQ(once, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(CollectionSelection::toggled(once, std::string("b")), start);
    // "z" was selected under another scope and is not listed now.
    const std::set<std::string> selected{"z", "c", "a"};
    EXPECT_EQ(CollectionSelection::listedSelection(selected, std::vector<std::string>{"a", "b", "c"}),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(CollectionSelection::listedSelection(selected, std::vector<std::string>{"b"}).empty());
}

TEST(CollectionSelection, LayoutKeyComparesLayoutAndIdsInOrder) {
    using Key = CollectionSelection::LayoutKey<std::string>;
    const Key key{CollectionLayout::grid, {"a", "b"}};
    EXPECT_EQ(key, (Key{CollectionLayout::grid, {"a", "b"}}));
    EXPECT_NE(key, (Key{CollectionLayout::list, {"a", "b"}}));
    EXPECT_NE(key, (Key{CollectionLayout::grid, {"b", "a"}}));
    EXPECT_NE(key, (Key{CollectionLayout::grid, {"a"}}));
}

}  // namespace
}  // namespace collectionGeometryTest
}  // namespace vantry
