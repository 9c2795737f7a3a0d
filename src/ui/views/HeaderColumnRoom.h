#pragma once

#include "ui/TableColumnRoom.h"

#include <cstddef>
#include <vector>

class QHeaderView;

namespace vantry::HeaderColumnRoom {

// Sizes the header's sections as TableColumnRoom shares `available` among
// `columns`, `taker` taking the room.
void fit(QHeaderView& header, const std::vector<TableColumnRoom::Column>& columns, std::size_t taker, int available);

// The room the header's other sections leave empty beside a cut in `column`
// (TableColumnRoom::spareBeside at the widths shown now).
int spareBeside(const QHeaderView& header, const std::vector<TableColumnRoom::Column>& columns, std::size_t column);

}  // namespace vantry::HeaderColumnRoom
