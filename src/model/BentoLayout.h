#pragma once

#include "model/WidgetSize.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// A board of equal columns packed densely: each item, in order, takes the
// first free block of cells scanning rows from the top and columns from the
// left (always from row 0, so a small item fills a hole above a large one).
// A span is held to 1..columns wide and at least 1 high. `placed` holds the
// slots in item order (Qt reserves the name "slots"); `rows` is the number of
// rows used. Below 1 column, or with no items, nothing is placed. Recomputed
// on every change, never stored.
template <class Id>
struct BentoLayout {
    struct Slot {
        Id id;
        BentoSpan span;  // clamped to the columns
        int column = 0;
        int row = 0;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    std::vector<Slot> placed;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const BentoLayout&, const BentoLayout&) = default;

    static BentoLayout pack(const std::vector<std::pair<Id, BentoSpan>>& items, int columns) {
        BentoLayout layout;
        if (columns < 1) return layout;
        layout.columns = columns;
        std::vector<std::vector<bool>> taken;  // grows at the bottom on demand
        auto freeAt = [&](int column, int row, int w, int h) {
            while (static_cast<int>(taken.size()) < row + h) taken.emplace_back(columns, false);
            for (int r = row; r < row + h; ++r) {
                for (int c = column; c < column + w; ++c) {
                    if (taken[r][c]) return false;
                }
            }
            return true;
        };
        for (const auto& [id, span] : items) {
            const int w = std::clamp(span.columns, 1, columns);
            const int h = std::max(span.rows, 1);
            for (int row = 0;; ++row) {
                int found = -1;
                for (int column = 0; column <= columns - w; ++column) {
                    if (freeAt(column, row, w, h)) {
                        found = column;
                        break;
                    }
                }
                if (found < 0) continue;
                for (int r = row; r < row + h; ++r) {
                    for (int c = found; c < found + w; ++c) taken[r][c] = true;
                }
                layout.placed.push_back({id, {w, h}, found, row});
                layout.rows = std::max(layout.rows, row + h);
                break;
            }
        }
        return layout;
    }

    // The slots by row, then column (reading order); stable.
    std::vector<Slot> readingOrder() const {
        std::vector<Slot> ordered = placed;
        std::stable_sort(ordered.begin(), ordered.end(), [](const Slot& a, const Slot& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        return ordered;
    }
};

// Boards whose items are named by text (the running apps' tiles).
using NamedBentoLayout = BentoLayout<std::string>;

}  // namespace vantry
