/*
 * Carries widths between a QHeaderView and the arithmetic of TableColumnRoom, in both directions.
 */
#include "ui/views/HeaderColumnRoom.h"

#include <QHeaderView>

namespace vantry::HeaderColumnRoom {

void fit(QHeaderView& header, const std::vector<TableColumnRoom::Column>& columns, std::size_t taker, int available) {
    if (columns.empty()) return;
    const std::vector<int> widths = TableColumnRoom::widths(columns, taker, available);
    // Column indexes are used as logical sections, so `columns` must follow the model's order, not
    // the order on screen. Each resize can emit sectionResized, so a handler that calls `fit`
    // would be entered again from here.
    for (std::size_t column = 0; column < widths.size(); ++column)
        header.resizeSection(static_cast<int>(column), widths[column]);
}

int spareBeside(const QHeaderView& header, const std::vector<TableColumnRoom::Column>& columns, std::size_t column) {
    std::vector<int> widths;
    for (std::size_t i = 0; i < columns.size(); ++i) widths.push_back(header.sectionSize(static_cast<int>(i)));
    return TableColumnRoom::spareBeside(columns, widths, column);
}

}  // namespace vantry::HeaderColumnRoom
