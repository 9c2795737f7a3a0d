#include "ui/MarqueeSelection.h"

#include <algorithm>
#include <cmath>

namespace vantry::MarqueeSelection {

namespace {

// A drag within this many points each way leaves the selection alone.
constexpr double kJitter = 3;

}  // namespace

Rect rectangle(const Drag& drag) {
    return {std::min(drag.start.x, drag.current.x), std::min(drag.start.y, drag.current.y),
            std::abs(drag.current.x - drag.start.x), std::abs(drag.current.y - drag.start.y)};
}

bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::set<std::string> selection(const Drag& drag, const std::map<std::string, Rect>& frames) {
    const Rect marquee = rectangle(drag);
    if (marquee.width <= kJitter && marquee.height <= kJitter) return drag.base;
    std::set<std::string> picked = drag.isAdditive ? drag.base : std::set<std::string>{};
    for (const auto& [id, frame] : frames) {
        if (intersects(marquee, frame)) picked.insert(id);
    }
    return picked;
}

}  // namespace vantry::MarqueeSelection
