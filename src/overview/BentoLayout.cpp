#include "overview/BentoLayout.h"

namespace vantry {

WidgetSize sizeOf(BentoWidget widget, const std::map<BentoWidget, WidgetSize>& sizes) {
    const auto found = sizes.find(widget);
    if (found != sizes.end() && supportsSize(widget, found->second)) return found->second;
    return defaultSize(widget);
}

BentoLayout<BentoWidget> boardLayout(const std::vector<BentoWidget>& shown,
                                     const std::map<BentoWidget, WidgetSize>& sizes, int columns) {
    std::vector<std::pair<BentoWidget, BentoSpan>> items;
    items.reserve(shown.size());
    for (BentoWidget widget : shown) items.emplace_back(widget, span(sizeOf(widget, sizes)));
    return BentoLayout<BentoWidget>::pack(items, columns);
}

}  // namespace vantry
