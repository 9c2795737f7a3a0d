#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How wide each segment of a card's segmented bar is drawn. Segments share
// the track's inside (its width less 5 of padding each side and 4 between
// neighbours) by their shares, out of the positive shares and the positive
// remainder (the empty tail after the last segment). The segment under the
// pointer weighs 1.7 times all of them together, so it takes most of the
// bar. No segment is narrower than 10; the width that costs comes out of the
// widest child, so the row always ends inside its track.
struct WidgetSegmentsLayout {
    static constexpr double kHeight = 48;
    static constexpr double kPadding = 5;
    static constexpr double kGap = 4;
    static constexpr double kMinimum = 10;
    static constexpr double kTrackRadius = 13;
    static constexpr double kSegmentRadius = 9;

    std::vector<double> widths;  // one per segment, in order
    double remainder = 0;        // the empty tail; 0 when there is none

    // `ids` and `shares` run in parallel; `hovered` is the id under the pointer.
    static WidgetSegmentsLayout of(const std::vector<std::string>& ids, const std::vector<double>& shares,
                                   double remainder, const std::optional<std::string>& hovered, double width);
};

}  // namespace vantry
