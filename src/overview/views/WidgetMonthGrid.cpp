/*
 * Turns a list of days into a grid of rounded squares and paints each one in the colour its day
 * calls for. Measuring, placing and painting all ask WidgetMonthGridLayout::of with the same day
 * count, column count and card width, which keeps the reported size in step with the drawn cells.
 * Change those arguments in one place and the others must follow.
 */
#include "overview/views/WidgetMonthGrid.h"

#include "overview/WidgetMonthGridLayout.h"
#include "ui/views/ContinuousShape.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

WidgetMonthGrid::WidgetMonthGrid(std::vector<MonthDay> days, int columns, QWidget* parent)
    : WidgetPart(true, parent), days_(std::move(days)), columns_(columns) {}

void WidgetMonthGrid::setColumns(int columns) {
    if (columns == columns_) return;
    columns_ = columns;
    // The column count changes both the width and the number of rows, so the surrounding layout
    // has to measure again, not just repaint.
    updateGeometry();
    update();
}

std::vector<QRectF> WidgetMonthGrid::cellRects() const {
    const auto grid = WidgetMonthGridLayout::of(days_.size(), columns_, look().wide());
    std::vector<QRectF> cells;
    const QPointF origin = box().topLeft();
    for (std::size_t row = 0; row < grid.rowStarts.size(); ++row) {
        const std::size_t start = grid.rowStarts[row];
        // The last row may be short: a row starting at day 28 with 7 columns and 30 days ends at
        // min(35, 30) = 30 and gets two cells.
        const std::size_t end = std::min(start + static_cast<std::size_t>(columns_), days_.size());
        for (std::size_t i = start; i < end; ++i) {
            cells.emplace_back(origin.x() + static_cast<qreal>(i - start) * (grid.cell + grid.spacing),
                               origin.y() + static_cast<qreal>(row) * (grid.cell + grid.spacing), grid.cell,
                               grid.cell);
        }
    }
    return cells;
}

QSizeF WidgetMonthGrid::sizeFor(qreal) const {
    const auto grid = WidgetMonthGridLayout::of(days_.size(), columns_, look().wide());
    // Without rows the spacing term below would be (0 - 1) * spacing, a negative size.
    if (grid.rowStarts.empty()) return {0, 0};
    // Fewer days than columns make the grid narrower than a full row. Seven columns of 14 with 5
    // between them measure 7 * 14 + 6 * 5 = 128.
    const auto across = static_cast<qreal>(std::min<std::size_t>(static_cast<std::size_t>(columns_), days_.size()));
    const auto rows = static_cast<qreal>(grid.rowStarts.size());
    return {across * grid.cell + (across - 1) * grid.spacing, rows * grid.cell + (rows - 1) * grid.spacing};
}

void WidgetMonthGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const auto grid = WidgetMonthGridLayout::of(days_.size(), columns_, look().wide());
    const QColor accent = color(WidgetInk::accent());
    const QColor run = color(WidgetInk::ink(0.3));
    const QColor track = color(WidgetInk::veil());
    const auto cells = cellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The cell's index doubles as the day's index, so the row starts must follow one another
        // without gaps or overlaps.
        const auto fill = WidgetMonthGridLayout::fill(days_, i);
        const QColor& colour = fill == WidgetMonthGridLayout::Fill::accent ? accent
                               : fill == WidgetMonthGridLayout::Fill::run  ? run
                                                                           : track;
        WidgetShapes::fillRounded(painter, cells[i], grid.radius, colour);
    }
}

}  // namespace vantry
