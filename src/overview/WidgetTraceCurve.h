#pragma once

#include <vector>

namespace vantry {

// The smoothed curve of a card's trace through a series of fractions of its
// height, spread over the whole width (first sample on the leading edge,
// last on the trailing one), each clamped to 0...1, 1 at the top. Between
// neighbours a cubic whose control points lie half a step out horizontally,
// so every sample is met level and the curve never overshoots its
// neighbours. Fewer than two samples give no curve.
struct WidgetTraceCurve {
    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Segment {
        Point control1;
        Point control2;
        Point end;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    Point start;
    std::vector<Segment> segments;

    bool empty() const { return segments.empty(); }

    static WidgetTraceCurve of(const std::vector<double>& samples, double width, double height);

    static constexpr double kHeight = 124;
};

}  // namespace vantry
