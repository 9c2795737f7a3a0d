#pragma once

#include "model/BentoWidget.h"
#include "model/WidgetSize.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace vantry {

// The packed board: each card at the first free place that fits, row by
// row and column by column, in the order given. Recomputed on every change,
// never stored.
template <class Id>
struct BentoLayout {
    struct Slot {
        Id id;
        BentoSpan span;  // clamped to the columns
        int column = 0;
        int row = 0;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    std::vector<Slot> placed;  // in the order of the items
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
};

// The board's widgets at their stored sizes (the default size when none is
// stored or the stored one is not allowed), packed into `columns`.
BentoLayout<BentoWidget> boardLayout(const std::vector<BentoWidget>& shown,
                                     const std::map<BentoWidget, WidgetSize>& sizes, int columns);
// The size a widget is drawn at.
WidgetSize sizeOf(BentoWidget widget, const std::map<BentoWidget, WidgetSize>& sizes);

}  // namespace vantry
