#include "ui/TableColumnRoom.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vantry {
namespace tableColumnRoomTest {
namespace {

using TableColumnRoom::Column;

// The own documents table's five columns (least, ideal): Name takes the
// room; What was found, Last opened, Size and the group's choice.
std::vector<Column> ownDocuments(bool findings, bool choices) {
    return {{180, 300}, {140, 200, !findings}, {84, 96}, {70, 84}, {110, 168, !choices}};
}

// Columns shared out over `available` pixels, and the widths they must get.
struct WidthCase {
    const char* name;
    std::vector<Column> columns;
    int available;
    std::vector<int> widths;
};

TEST(TableColumnRoom, TheNamesTakeTheRoomAndAnEmptyColumnGivesWay) {
    const WidthCase cases[] = {
        {"wide: every other column at its ideal, the names take the rest", ownDocuments(true, true), 1000,
         {452, 200, 96, 84, 168}},
        {"wide, no group offers a choice: that column gives way", ownDocuments(true, false), 1000,
         {510, 200, 96, 84, 110}},
        {"just short of the ideals: the others give the same share of their slack", ownDocuments(true, true), 800,
         {300, 179, 92, 80, 149}},
        {"narrower: the others at their least before the names lose anything", ownDocuments(true, true), 700,
         {296, 140, 84, 70, 110}},
        // The 1080 px window's list, about 610 wide, before a scan gave any finding:
        // the names once had 70 of it while the empty columns kept their ideals.
        {"the 1080 px window with nothing found yet", ownDocuments(false, false), 610, {206, 140, 84, 70, 110}},
        {"the least widths do not fit: all at their least, the table scrolls", ownDocuments(true, true), 400,
         {180, 140, 84, 70, 110}},
        {"no width at all", ownDocuments(true, true), -20, {180, 140, 84, 70, 110}},
        {"the names alone", {{180, 300}}, 640, {640}},
        {"an ideal below its least counts as the least", {{100, 200}, {80, 40}}, 150, {100, 80}},
    };
    for (const auto& c : cases) EXPECT_EQ(TableColumnRoom::widths(c.columns, 0, c.available), c.widths) << c.name;
}

// At every width the least widths fit, the columns fill it exactly, none is
// below its least, and the names never have less than at a narrower width.
TEST(TableColumnRoom, FillsEveryWidthTheLeastWidthsFit) {
    for (const bool findings : {false, true}) {
        const std::vector<Column> columns = ownDocuments(findings, true);
        int names = 0;
        for (int available = 584; available <= 1600; ++available) {
            const std::vector<int> widths = TableColumnRoom::widths(columns, 0, available);
            ASSERT_EQ(std::accumulate(widths.begin(), widths.end(), 0), available) << available;
            for (std::size_t i = 0; i < columns.size(); ++i) ASSERT_GE(widths[i], columns[i].least) << available;
            ASSERT_GE(widths[0], names) << available;
            names = widths[0];
        }
    }
}

// What a cut column may still take: only what the others have above their
// least and their widest text, never a column nobody measured.
TEST(TableColumnRoom, TheRoomBesideACutIsWhatTheOthersLeaveEmpty) {
    const struct {
        const char* name;
        std::vector<Column> columns;
        std::vector<int> widths;
        std::size_t cut;
        int spare;
    } cases[] = {
        {"names needing 120 of 300", {{180, 300, false, 120}, {140, 200, false, 260}}, {300, 200}, 1, 120},
        {"names needing less than their least give only down to it", {{180, 300, false, 60}, {140, 200, false, 260}},
         {300, 200}, 1, 120},
        {"an unmeasured neighbour gives nothing", {{180, 300}, {140, 200, false, 260}}, {300, 200}, 1, 0},
        {"a neighbour whose text fills it gives nothing", {{180, 300, false, 300}, {140, 200, false, 260}},
         {300, 200}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableColumnRoom::spareBeside(c.columns, c.widths, c.cut), c.spare) << c.name;
}

// A column whose widest text is cut takes, before it is cut, what the
// others have above their least and their own widest text.
TEST(TableColumnRoom, ACutColumnTakesTheRoomItsNeighboursLeaveEmpty) {
    const WidthCase cases[] = {
        // The 1440 px window's own documents: a finding of 260 beside names needing 120.
        {"the finding takes what the names leave", {{180, 300, false, 120}, {140, 200, false, 260}, {84, 96}}, 700,
         {344, 260, 96}},
        {"the names give only down to their least", {{180, 300, false, 60}, {140, 200, false, 500}, {84, 96}}, 700,
         {180, 424, 96}},
        {"a cut name takes from a finding that needs less", {{180, 300, false, 500}, {140, 200, false, 150}, {84, 96}},
         700, {454, 150, 96}},
        {"nothing cut: nothing moves", {{180, 300, false, 120}, {140, 200, false, 150}, {84, 96}}, 700,
         {404, 200, 96}},
        {"unmeasured columns neither give nor take", {{180, 300}, {140, 200, false, 400}, {84, 96}}, 700,
         {404, 200, 96}},
    };
    for (const auto& c : cases) {
        const std::vector<int> widths = TableColumnRoom::widths(c.columns, 0, c.available);
        EXPECT_EQ(widths, c.widths) << c.name;
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.available) << c.name;
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_EQ(TableColumnRoom::spareBeside(c.columns, widths, i) > 0 && c.columns[i].needed > widths[i], false)
                << c.name << ": column " << i << " is cut beside room";
    }
}

// The file list's Reason, Last opened and Size read whole before a long
// name keeps more than its least: the name is cut in its middle, theirs
// would be cut at the end. (A 200-character name once left "Only c…" at
// 1080 px and "Last opene" at 1440.)
TEST(TableColumnRoom, AColumnThatKeepsItsTextWholeTakesFromTheNamesDownToTheirLeast) {
    const auto list = [](int names, int reasons) {
        return std::vector<Column>{{150, 360, false, names},
                                   {84, 180, false, reasons, true},
                                   {110, 110, false, 110, true},
                                   {64, 84, false, 70, true}};
    };
    const WidthCase cases[] = {
        {"a long name beside a long reason: the reason whole", list(1400, 240), 620, {200, 240, 110, 70}},
        {"narrower: the names give down to their least", list(1400, 240), 560, {150, 236, 110, 64}},
        {"a short name leaves room: the names keep the rest", list(200, 240), 900, {466, 240, 110, 84}},
        {"wide: the long names take what the others leave empty", list(1400, 120), 1200, {900, 120, 110, 70}},
        {"the least widths do not fit: all at their least", list(1400, 240), 300, {150, 84, 110, 64}},
    };
    for (const auto& c : cases) {
        const std::vector<int> widths = TableColumnRoom::widths(c.columns, 0, c.available);
        EXPECT_EQ(widths, c.widths) << c.name;
        if (c.available >= 408) {
            EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.available) << c.name;
        }
    }
    EXPECT_EQ(TableColumnRoom::idealWidth(list(1400, 240), 0), 360 + 240 + 110 + 84);
    EXPECT_EQ(TableColumnRoom::idealWidth({{150, 360, false, 1400}, {84, 180, true, 0, true}}, 0), 360 + 84);
}

// At every width the least widths fit, a column that keeps its text whole
// is cut only while the names are at their least.
TEST(TableColumnRoom, AWholeColumnIsCutOnlyBesideNamesAtTheirLeast) {
    const std::vector<Column> columns{{150, 360, false, 1400}, {84, 180, false, 260, true}, {110, 110, false, 110, true},
                                      {64, 84, false, 70, true}};
    for (int available = 408; available <= 1600; ++available) {
        const std::vector<int> widths = TableColumnRoom::widths(columns, 0, available);
        ASSERT_EQ(std::accumulate(widths.begin(), widths.end(), 0), available) << available;
        for (std::size_t i = 1; i < columns.size(); ++i)
            if (widths[i] < columns[i].needed) {
                ASSERT_EQ(widths[0], 150) << available << ": column " << i;
            }
    }
}

}  // namespace
}  // namespace tableColumnRoomTest
}  // namespace vantry
