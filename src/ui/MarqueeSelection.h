#pragma once

#include "base/Rect.h"

#include <map>
#include <set>
#include <string>

namespace vantry {

// The rule behind a rubber-band drag over a grid of tiles: from the drag so
// far and the tiles' frames, the selection the drag makes. Every answer is
// made from the selection the drag began with and the whole rectangle, so
// shrinking the rectangle unselects what it no longer covers, and an
// additive drag never unselects what was there before.
namespace MarqueeSelection {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

using Rect = vantry::Rect;

struct Drag {
    Point start;
    Point current;
    std::set<std::string> base;  // the selection when the drag began
    bool isAdditive = false;     // adds to `base` instead of replacing it
    friend bool operator==(const Drag&, const Drag&) = default;
};

// The rectangle between the start and the current point, with a positive size.
Rect rectangle(const Drag& drag);

// True when the rectangles share a point inside both (rectangles that only
// touch at an edge do not; a flat marquee across a tile does).
bool intersects(const Rect& a, const Rect& b);

// `base` while the rectangle is at most 3 points wide and high (a click or a
// jitter); otherwise every identifier whose frame the rectangle overlaps,
// joined to `base` when the drag is additive.
std::set<std::string> selection(const Drag& drag, const std::map<std::string, Rect>& frames);

}  // namespace MarqueeSelection

}  // namespace vantry
