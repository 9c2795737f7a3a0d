#include "model/BentoLayout.h"

#include <algorithm>

namespace vantry {

BentoLayout BentoLayout::pack(const std::vector<BentoItem>& items, int columns) {
    BentoLayout layout;
    if (columns < 1) {
        layout.columns = std::max(columns, 0);
        return layout;
    }
    layout.columns = columns;
    std::vector<std::vector<bool>> taken;  // rows of `columns` cells
    auto isFree = [&](int row, int column, int width, int height) {
        for (int r = row; r < row + height; ++r) {
            if (r >= static_cast<int>(taken.size())) return true;
            for (int c = column; c < column + width; ++c) {
                if (taken[r][c]) return false;
            }
        }
        return true;
    };
    for (const auto& item : items) {
        const int width = std::clamp(item.size.columns, 1, columns);
        const int height = std::max(item.size.rows, 1);
        for (int row = 0;; ++row) {
            int found = -1;
            for (int column = 0; column + width <= columns; ++column) {
                if (isFree(row, column, width, height)) {
                    found = column;
                    break;
                }
            }
            if (found < 0) continue;
            while (static_cast<int>(taken.size()) < row + height) taken.emplace_back(columns, false);
            for (int r = row; r < row + height; ++r) {
                for (int c = found; c < found + width; ++c) taken[r][c] = true;
            }
            layout.placed.push_back({item.id, {width, height}, found, row});
            layout.rows = std::max(layout.rows, row + height);
            break;
        }
    }
    return layout;
}

std::vector<BentoSlot> BentoLayout::readingOrder() const {
    std::vector<BentoSlot> ordered = placed;
    std::stable_sort(ordered.begin(), ordered.end(), [](const BentoSlot& a, const BentoSlot& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return ordered;
}

}  // namespace vantry
