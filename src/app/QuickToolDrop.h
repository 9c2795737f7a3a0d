#pragma once

#include "model/QuickToolID.h"

#include <optional>
#include <vector>

namespace vantry {

// Where one draggable tile of the quick tools arranger was last laid out,
// in the arranger's own coordinates.
struct ToolFrame {
    QuickToolID tool;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

// The order after the arranger drops `dragged` at (x, y): the tile under
// the point (the dragged tile's own frame aside) is the target; the dragged
// tool leaves its first place and goes in before the target when the point
// is at or left of the target's middle, after it when right of it. Nothing
// (the order stays) when no other tile is under the point, or when the
// dragged or the target tool is not in the order. Both halves of the
// arranger come from the one order, so a drop may cross from one to the other.
std::optional<std::vector<QuickToolID>> droppedToolOrder(const std::vector<QuickToolID>& order, QuickToolID dragged,
                                                         double x, double y, const std::vector<ToolFrame>& frames);

}  // namespace vantry
