#pragma once

#include <cstddef>
#include <vector>

namespace vantry {

// How a table's columns share its width. Every column lies between its
// least and its ideal width; one column (the names) takes the room: it gets
// whatever the others leave above their ideals, and it keeps its ideal while
// any other can still give way. A column with nothing in it gives way first,
// straight to its least width; then the others shrink toward theirs, each
// by the same share of what it can give; the taking column shrinks last.
// When even the least widths do not fit, every column is at its least and
// the table scrolls sideways. Then a column whose widest text is cut takes
// the room its neighbours leave empty (what they have above their least and
// their own widest text) before anything of it is cut. A column that keeps
// its text whole goes further: it takes what it still lacks from the taking
// column, down to that one's least (the names are cut in the middle, its
// text would be cut at its end).
namespace TableColumnRoom {

struct Column {
    int least = 0;
    int ideal = 0;
    // No row shows anything in it.
    bool empty = false;
    // The width its widest cell needs to show whole; 0 when not measured, and
    // such a column neither gives nor takes room.
    int needed = 0;
    // Its widest text shows whole before the taking column keeps more than its least.
    bool keepsWhole = false;
};

std::vector<int> widths(const std::vector<Column>& columns, std::size_t taker, int available);

// The width at which every column has its ideal (an empty one, but the
// taking column, its least) and each that keeps its text whole that text.
int idealWidth(const std::vector<Column>& columns, std::size_t taker);

// The room the columns other than `column` leave empty at `widths` (each
// measured one's width above its least and its widest text): what a cut in
// `column` could still have had. 0 in a table laid out by widths().
int spareBeside(const std::vector<Column>& columns, const std::vector<int>& widths, std::size_t column);

}  // namespace TableColumnRoom

}  // namespace vantry
