#pragma once

#include "ui/CapacitySegment.h"

#include <optional>
#include <vector>

namespace vantry {

// How the kit's bars share their width among their parts.
namespace BarGeometry {

// The capacity bar's sizes besides its segments.
struct CapacitySettings {
    double height = 0;
    double gap = 0;             // between neighbouring segments
    double minimumSegment = 0;  // the narrowest a segment of positive weight is drawn
    double inset = 0;           // between the track's edge and the row, on all sides
};

// The sum of the weights above 0, never below 0.0001.
double totalWeight(const std::vector<CapacitySegment>& segments);

// The offered width less both insets and the n − 1 gaps; at least 1.
double usableWidth(double offered, const CapacitySettings& settings, std::size_t count);

// The narrowest a segment of positive weight is drawn: the minimum, but at
// least 7 for a proposed segment.
double segmentFloor(CapacitySegment::Style style, double minimumSegment);

// Each segment's width, in order: 0 for a weight of 0 or less, otherwise its
// share of the usable width but at least its floor. When the floors push the
// row past the usable width, the segments above their floors shrink by one
// common factor (never below their own floors) until the row fits; only when
// the floors alone exceed the usable width does the row run past it.
std::vector<double> capacityWidths(const std::vector<CapacitySegment>& segments, double offered,
                                   const CapacitySettings& settings);

// Segments have rounded corners (7) only when they stand apart from each
// other or from the track's edge.
double segmentRadius(const CapacitySettings& settings);

// The track is drawn when asked, or, when nobody asked, exactly when gap is 0.
bool drawsTrack(std::optional<bool> showsTrack, double gap);

// The height of the row of segments: the bar's height less both insets, at least 0.
double rowHeight(const CapacitySettings& settings);

// The composition bar's widths: the space (total less the gaps, at least 0)
// shared in proportion to the shares (0 or less counts as 0); all 0 when no
// share is positive. No floors and no rounding.
std::vector<double> compositionWidths(const std::vector<double>& shares, double total, double gap);

}  // namespace BarGeometry

}  // namespace vantry
