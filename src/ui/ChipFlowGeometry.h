#pragma once

#include <vector>

namespace vantry {

// Chips set side by side and wrapped onto further lines like words in a
// paragraph: lines leading-aligned, each chip centred vertically in its
// line, a chip wider than the width alone on a line of its own.
namespace ChipFlowGeometry {

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// One line: its chips' positions in the list, their widths plus the
// spacing between neighbours, and the tallest chip's height.
struct Line {
    std::vector<int> indices;
    double width = 0;
    double height = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// The chips (at their ideal sizes) broken into lines against `maxWidth`
// (infinity for an open width); a sum exactly equal to the width still fits.
std::vector<Line> lines(const std::vector<Size>& chips, double maxWidth, double spacing);

// The size of the flow: the widest line but no more than `maxWidth`, and the
// lines' heights with `lineSpacing` between them; 0 by 0 without chips.
Size size(const std::vector<Size>& chips, double maxWidth, double spacing, double lineSpacing);

// Each chip's top-leading corner, with the flow's own corner at `origin`.
std::vector<Point> placements(const std::vector<Size>& chips, Point origin, double maxWidth, double spacing,
                              double lineSpacing);

}  // namespace ChipFlowGeometry

}  // namespace vantry
