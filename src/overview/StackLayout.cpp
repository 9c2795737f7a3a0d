#include "overview/StackLayout.h"

#include <algorithm>

namespace vantry {

std::vector<StackSlot> layoutStack(std::span<const StackChild> children, double available, double spacing) {
    double used = 0;
    int flexible = 0;
    for (const StackChild& child : children) {
        used += child.length + child.before + child.after;
        if (child.flexible) ++flexible;
    }
    if (!children.empty()) used += spacing * static_cast<double>(children.size() - 1);
    const double share = flexible > 0 ? std::max(available - used, 0.0) / flexible : 0;

    std::vector<StackSlot> slots;
    slots.reserve(children.size());
    double position = 0;
    for (const StackChild& child : children) {
        const double length = child.length + (child.flexible ? share : 0);
        position += child.before;
        slots.push_back({position, length});
        position += length + child.after + spacing;
    }
    return slots;
}

}  // namespace vantry
