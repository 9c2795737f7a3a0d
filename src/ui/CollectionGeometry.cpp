#include "ui/CollectionGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantry {

CollectionGridColumns CollectionGeometry::gridColumns(double width) {
    const double usable = std::max(width, 0.0);
    const int count = std::max(1, static_cast<int>(std::floor((usable + kColumnSpacing) /
                                                              (kColumnMinimum + kColumnSpacing))));
    const double shared = (usable - kColumnSpacing * (count - 1)) / count;
    return {count, std::clamp(shared, 0.0, kColumnMaximum)};
}

CollectionGeometry::CollectionGeometry(std::vector<Section> sections, CollectionLayout layout, double width,
                                       double rowHeight, double cellHeight)
    : layout_(layout), width_(width), rowHeight_(std::max(rowHeight, 1.0)), cellHeight_(std::max(cellHeight, 1.0)) {
    columns_ = gridColumns(width - 2 * kGridPadding);
    sections_.reserve(sections.size());
    double y = kStackPadding;
    int flat = 0;
    for (const Section& input : sections) {
        Placed placed{input, flat, y, y + std::max(input.headerHeight, 0.0), 0};
        sections_.push_back(placed);
        const int rows = rowsOf(static_cast<int>(sections_.size()) - 1);
        double content = 0;
        if (layout_ == CollectionLayout::list) {
            content = rows * rowHeight_;
        } else if (rows > 0) {
            content = rows * cellHeight_ + (rows - 1) * kRowSpacing;
        }
        sections_.back().bottom = placed.contentTop + content;
        y = sections_.back().bottom;
        flat += std::max(input.itemCount, 0);
    }
    itemCount_ = flat;
    contentHeight_ = y + kStackPadding;
}

int CollectionGeometry::rowsOf(int section) const {
    const int count = std::max(sections_[section].input.itemCount, 0);
    if (layout_ == CollectionLayout::list) return count;
    return (count + columns_.count - 1) / columns_.count;
}

CollectionRect CollectionGeometry::itemRect(CollectionItemRef item) const {
    const Placed& section = sections_[item.section];
    if (layout_ == CollectionLayout::list) {
        return {kRowInset, section.contentTop + item.index * rowHeight_, std::max(width_ - 2 * kRowInset, 0.0),
                rowHeight_};
    }
    const int row = item.index / columns_.count;
    const int column = item.index % columns_.count;
    return {kGridPadding + column * (columns_.width + kColumnSpacing),
            section.contentTop + row * (cellHeight_ + kRowSpacing), columns_.width, cellHeight_};
}

CollectionRect CollectionGeometry::headerRect(int section) const {
    const Placed& placed = sections_[section];
    return {0, placed.top, width_, placed.contentTop - placed.top};
}

double CollectionGeometry::pinnedHeaderTop(int section, double scrollTop) const {
    const Placed& placed = sections_[section];
    const double height = placed.contentTop - placed.top;
    return std::max(placed.top, std::min(scrollTop, placed.bottom - height));
}

int CollectionGeometry::sectionAt(double y) const {
    // The first section whose bottom lies below y.
    const auto found = std::upper_bound(sections_.begin(), sections_.end(), y,
                                        [](double value, const Placed& placed) { return value < placed.bottom; });
    return static_cast<int>(found - sections_.begin());
}

std::vector<int> CollectionGeometry::sectionsIn(double top, double bottom) const {
    std::vector<int> found;
    for (int section = sectionAt(top); section < sectionCount(); ++section) {
        const Placed& placed = sections_[section];
        if (placed.top >= bottom) break;
        if (placed.bottom > top) found.push_back(section);
    }
    return found;
}

std::vector<CollectionItemRef> CollectionGeometry::itemsIn(double top, double bottom) const {
    std::vector<CollectionItemRef> found;
    if (bottom <= top) return found;
    for (int section = sectionAt(top); section < sectionCount(); ++section) {
        const Placed& placed = sections_[section];
        if (placed.top >= bottom) break;
        const int count = std::max(placed.input.itemCount, 0);
        if (count == 0) continue;
        const double from = std::max(top - placed.contentTop, 0.0);
        const double to = bottom - placed.contentTop;
        if (to <= 0) continue;
        if (layout_ == CollectionLayout::list) {
            const int first = static_cast<int>(std::floor(from / rowHeight_));
            const int last = std::min(count - 1, static_cast<int>(std::ceil(to / rowHeight_)) - 1);
            for (int index = first; index <= last; ++index) found.push_back({section, index});
        } else {
            const double pitch = cellHeight_ + kRowSpacing;
            int firstRow = static_cast<int>(std::floor(from / pitch));
            // A point in the gap below a row belongs to no row.
            if (from - firstRow * pitch >= cellHeight_) ++firstRow;
            const int lastRow = static_cast<int>(std::ceil(to / pitch)) - 1;
            const int first = firstRow * columns_.count;
            const int last = std::min(count - 1, (lastRow + 1) * columns_.count - 1);
            for (int index = first; index <= last; ++index) found.push_back({section, index});
        }
    }
    return found;
}

std::optional<CollectionItemRef> CollectionGeometry::itemAt(double x, double y) const {
    const int section = sectionAt(y);
    if (section >= sectionCount()) return std::nullopt;
    const Placed& placed = sections_[section];
    const double dy = y - placed.contentTop;
    if (dy < 0) return std::nullopt;
    int index = 0;
    if (layout_ == CollectionLayout::list) {
        index = static_cast<int>(std::floor(dy / rowHeight_));
    } else {
        const double pitch = cellHeight_ + kRowSpacing;
        const int row = static_cast<int>(std::floor(dy / pitch));
        const double dx = x - kGridPadding;
        if (dx < 0) return std::nullopt;
        const int column = static_cast<int>(std::floor(dx / (columns_.width + kColumnSpacing)));
        if (column >= columns_.count) return std::nullopt;
        index = row * columns_.count + column;
    }
    if (index >= placed.input.itemCount) return std::nullopt;
    const CollectionItemRef item{section, index};
    if (!itemRect(item).contains(x, y)) return std::nullopt;
    return item;
}

int CollectionGeometry::flatIndex(CollectionItemRef item) const {
    return sections_[item.section].firstFlat + item.index;
}

CollectionItemRef CollectionGeometry::itemAtFlatIndex(int flat) const {
    const auto found = std::upper_bound(sections_.begin(), sections_.end(), flat,
                                        [](int value, const Placed& placed) { return value < placed.firstFlat; });
    int section = static_cast<int>(found - sections_.begin()) - 1;
    // Empty sections share their first index with the next one.
    while (section > 0 && sections_[section].input.itemCount <= 0) --section;
    while (section < sectionCount() - 1 && flat - sections_[section].firstFlat >= sections_[section].input.itemCount) {
        ++section;
    }
    return {section, flat - sections_[section].firstFlat};
}

std::optional<int> CollectionGeometry::neighbourSection(int section, int step) const {
    for (int other = section + step; other >= 0 && other < sectionCount(); other += step) {
        if (sections_[other].input.itemCount > 0) return other;
    }
    return std::nullopt;
}

std::optional<CollectionItemRef> CollectionGeometry::moved(std::optional<CollectionItemRef> from, Move move) const {
    if (itemCount_ == 0) return std::nullopt;
    if (!from || move == Move::first) return itemAtFlatIndex(0);
    if (move == Move::last) return itemAtFlatIndex(itemCount_ - 1);
    const int flat = flatIndex(*from);
    const bool list = layout_ == CollectionLayout::list;
    auto step = [&](int by) { return itemAtFlatIndex(std::clamp(flat + by, 0, itemCount_ - 1)); };
    if (list) {
        if (move == Move::up) return step(-1);
        if (move == Move::down) return step(1);
        return from;
    }
    if (move == Move::left) return step(-1);
    if (move == Move::right) return step(1);

    const int columns = columns_.count;
    const int count = sections_[from->section].input.itemCount;
    const int row = from->index / columns;
    const int column = from->index % columns;
    const int rows = rowsOf(from->section);
    if (move == Move::up) {
        if (row > 0) return CollectionItemRef{from->section, from->index - columns};
        const std::optional<int> before = neighbourSection(from->section, -1);
        if (!before) return from;
        const int beforeCount = sections_[*before].input.itemCount;
        const int lastRowStart = (rowsOf(*before) - 1) * columns;
        return CollectionItemRef{*before, std::min(lastRowStart + column, beforeCount - 1)};
    }
    if (row + 1 < rows) return CollectionItemRef{from->section, std::min(from->index + columns, count - 1)};
    const std::optional<int> after = neighbourSection(from->section, 1);
    if (!after) return from;
    return CollectionItemRef{*after, std::min(column, sections_[*after].input.itemCount - 1)};
}

}  // namespace vantry
