#include "app/QuickToolDrop.h"

#include <algorithm>

namespace vantry {

std::optional<std::vector<QuickToolID>> droppedToolOrder(const std::vector<QuickToolID>& order, QuickToolID dragged,
                                                         double x, double y, const std::vector<ToolFrame>& frames) {
    auto target = std::ranges::find_if(frames, [&](const ToolFrame& frame) {
        return frame.tool != dragged && frame.contains(x, y);
    });
    if (target == frames.end()) return std::nullopt;
    std::vector<QuickToolID> next = order;
    auto from = std::ranges::find(next, dragged);
    if (from == next.end()) return std::nullopt;
    next.erase(from);
    auto at = std::ranges::find(next, target->tool);
    if (at == next.end()) return std::nullopt;
    auto index = static_cast<std::size_t>(at - next.begin());
    if (x > target->x + target->width / 2) ++index;
    index = std::min(index, next.size());
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(index), dragged);
    return next;
}

}  // namespace vantry
