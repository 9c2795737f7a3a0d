#pragma once

#include <span>
#include <vector>

namespace vantry {

// One child of a card's stack, along the stack's axis: its own length (a
// flexible child's minimum) and the padding before and after it, which may
// be negative (a child padded by −20 at the bottom lays out 20 shorter and
// draws 20 past the stack's end). Flexible children (spacers, frames without
// a bound) share the room the others leave, equally, on top of their minimum.
struct StackChild {
    double length = 0;
    double before = 0;
    double after = 0;
    bool flexible = false;

    static StackChild fixed(double length, double before = 0, double after = 0) {
        return {length, before, after, false};
    }
    static StackChild spacer(double minimum = 0) { return {minimum, 0, 0, true}; }
};

// Where a child's own box lies along the axis (its paddings excluded).
struct StackSlot {
    double start = 0;
    double length = 0;
};

// Lays the children one after another from 0 with `spacing` between
// neighbours in `available` room. When they need more than there is, the
// flexible ones keep their minimum and the stack runs past the end.
std::vector<StackSlot> layoutStack(std::span<const StackChild> children, double available, double spacing);

}  // namespace vantry
