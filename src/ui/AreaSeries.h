#pragma once

#include "ui/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One series of a tile's area chart: its samples normalised to 0…1 (oldest
// first), its colour, how its area and line are drawn and its current
// reading as display text. Identified by `id` (the series' localized
// title: "Temperature", "Fan speed", "Fastest fan").
struct AreaSeries {
    std::string id;
    std::vector<double> points;
    Color hue = tokens::inkMuted;
    double fillAlpha = 0.3;
    double stroke = 1.8;  // line width
    bool filled = true;
    std::optional<std::string> reading;

    friend bool operator==(const AreaSeries&, const AreaSeries&) = default;
};

}  // namespace vantry
