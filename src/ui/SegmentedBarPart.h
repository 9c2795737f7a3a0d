#pragma once

#include "ui/Color.h"

#include <string>

namespace vantry {

// One part of a proportional bar: its identity, its share (0 or less counts
// as 0) and its colour. Plain data, so records that carry a bar's parts
// need no view.
struct SegmentedBarPart {
    std::string id;
    double share = 0;
    Color hue = tokens::brand2;
    friend bool operator==(const SegmentedBarPart&, const SegmentedBarPart&) = default;
};

}  // namespace vantry
