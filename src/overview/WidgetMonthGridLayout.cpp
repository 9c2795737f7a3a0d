#include "overview/WidgetMonthGridLayout.h"

#include <algorithm>
#include <cmath>

namespace vantry {

WidgetMonthGridLayout WidgetMonthGridLayout::of(std::size_t dayCount, int columns, bool wide) {
    WidgetMonthGridLayout layout;
    layout.cell = wide ? 20 : 14;
    layout.spacing = wide ? 7 : 5;
    layout.radius = wide ? 5 : 3.5;
    if (columns < 1) return layout;
    for (std::size_t start = 0; start < dayCount; start += static_cast<std::size_t>(columns))
        layout.rowStarts.push_back(start);
    return layout;
}

WidgetMonthGridLayout::Fill WidgetMonthGridLayout::fill(const std::vector<MonthDay>& days, std::size_t index) {
    if (index >= days.size()) return Fill::track;
    switch (days[index]) {
        case MonthDay::today: return Fill::accent;
        case MonthDay::inRun: return Fill::run;
        default: return Fill::track;
    }
}

int WidgetMonthGridLayout::almanacColumns(double width, bool wide) {
    const double cell = wide ? 20 : 14;
    const double gap = wide ? 7 : 5;
    const double fits = (width + gap) / (cell + gap);
    if (!std::isfinite(fits)) return 7;
    return static_cast<int>(std::clamp(std::trunc(fits), 7.0, 16.0));
}

}  // namespace vantry
