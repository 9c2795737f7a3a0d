#pragma once

#include "ui/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One labelled, weighted, coloured part of a capacity bar; the legend beside
// the bar lists the same values. Label and value are shown as written.
struct CapacitySegment {
    // solid: filled; proposed: a faint fill in a dashed border with a strip
    // of full colour at its trailing edge; settled: a stronger fill in an
    // unbroken border.
    enum class Style { solid, proposed, settled };

    std::string id;  // unique within one bar
    std::string label;
    double weight = 0;  // any unit shared by the bar's segments; below 0 counts as 0
    std::string value;  // the amount, already formatted
    Color fill = tokens::brand2;
    Style style = Style::solid;
    bool hollow = false;             // the legend's swatch is an empty outlined box
    std::optional<Color> valueTint;  // the legend's value colour
    bool emphasised = false;         // the legend's inline value is semibold

    friend bool operator==(const CapacitySegment&, const CapacitySegment&) = default;

    // The tooltip: "<label> · <value>".
    std::string tooltip() const;

    // What the bar says when nothing else is given: the segments of positive
    // weight, each "<label> <value>", joined with ", ".
    static std::string summary(const std::vector<CapacitySegment>& segments);
};

}  // namespace vantry
