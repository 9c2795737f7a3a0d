#pragma once

#include "overview/MonthDay.h"

#include <cstddef>
#include <vector>

namespace vantry {

// The month grid of a card: one rounded cell per day, `columns` to a row,
// 20 cells 7 apart on a wide card and 14 cells 5 apart on a narrow one.
struct WidgetMonthGridLayout {
    enum class Fill { accent, run, track };  // today; a day of the run; any other

    double cell = 14;
    double spacing = 5;
    double radius = 3.5;
    std::vector<std::size_t> rowStarts;

    static WidgetMonthGridLayout of(std::size_t dayCount, int columns, bool wide);

    // The fill of the cell at `index` (an index past the days is a track).
    static Fill fill(const std::vector<MonthDay>& days, std::size_t index);

    // How many cells the almanac puts in a row of `width`: as many as fit,
    // never fewer than 7 nor more than 16.
    static int almanacColumns(double width, bool wide);
};

}  // namespace vantry
