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
// the table scrolls sideways.
namespace TableColumnRoom {

struct Column {
    int least = 0;
    int ideal = 0;
    // No row shows anything in it.
    bool empty = false;
};

std::vector<int> widths(const std::vector<Column>& columns, std::size_t taker, int available);

}  // namespace TableColumnRoom

}  // namespace vantry
