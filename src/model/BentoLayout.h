#pragma once

#include "model/WidgetSize.h"

#include <string>
#include <vector>

namespace vantry {

// An item to place on a board of equal columns, and where it went.
struct BentoItem {
    std::string id;
    BentoSpan size;
};

struct BentoSlot {
    std::string id;
    BentoSpan span;
    int column = 0;
    int row = 0;
    friend bool operator==(const BentoSlot&, const BentoSlot&) = default;
};

// The items packed densely: each, in order, takes the first free block of
// cells scanning rows from the top and columns from the left (always from
// row 0, so a small item fills a hole above a large one). A span is held to
// 1..columns wide and at least 1 high. `placed` holds the slots in item
// order (Qt reserves the name "slots"); `rows` is the number of rows used.
// Below 1 column, or with no items, nothing is placed.
struct BentoLayout {
    std::vector<BentoSlot> placed;
    int columns = 0;
    int rows = 0;

    static BentoLayout pack(const std::vector<BentoItem>& items, int columns);
    // The slots by row, then column (reading order); stable.
    std::vector<BentoSlot> readingOrder() const;
    friend bool operator==(const BentoLayout&, const BentoLayout&) = default;
};

}  // namespace vantry
