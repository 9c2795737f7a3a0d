#pragma once

#include "model/BentoWidget.h"

#include <vector>

namespace vantry {

// Where the bones of a card's skeleton lie: a fixed arrangement of plain
// rounded blocks per archetype, standing in for its body until the card has
// content. Measured in the card's inside (the card less its 20 inset on
// every side), so a band that reaches the card's edges starts at −20. Bone
// sizes never change with the card: fill bones and spacers take up the
// difference, and what does not fit runs past the inside, where the card's
// clip cuts it. Only whether the card is wide (more than one column) changes
// a few heights.
struct WidgetBonesLayout {
    struct Bone {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double radius = 0;
        friend bool operator==(const Bone&, const Bone&) = default;
    };

    // In drawing order (later bones on top).
    std::vector<Bone> bones;

    static WidgetBonesLayout of(WidgetArchetype archetype, double width, double height, bool wide);
};

}  // namespace vantry
