#pragma once

#include <array>
#include <vector>

namespace vantry {

// A vector outline in its own units (y grows downwards): moves, lines,
// quadratic and cubic curves and closes, in drawing order. What the SVG path
// reader produces; views turn it into a painter path.
struct Outline {
    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    enum class Kind { move, line, quad, cubic, close };

    // `points` holds, in order: move and line their end point; quad its
    // control and end point; cubic both controls and the end point; close
    // nothing.
    struct Element {
        Kind kind = Kind::move;
        std::array<Point, 3> points{};
        friend bool operator==(const Element&, const Element&) = default;
    };

    std::vector<Element> elements;

    void moveTo(Point to) { elements.push_back({Kind::move, {to}}); }
    void lineTo(Point to) { elements.push_back({Kind::line, {to}}); }
    void quadTo(Point control, Point to) { elements.push_back({Kind::quad, {control, to}}); }
    void cubicTo(Point control1, Point control2, Point to) {
        elements.push_back({Kind::cubic, {control1, control2, to}});
    }
    void close() { elements.push_back({Kind::close, {}}); }

    bool empty() const { return elements.empty(); }

    friend bool operator==(const Outline&, const Outline&) = default;
};

}  // namespace vantry
