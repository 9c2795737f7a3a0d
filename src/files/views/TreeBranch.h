#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vantry {

// The branch line of one row of a file tree, in the row's gutter frame: a
// stem down the frame's leading edge (at +0.5 so a 1-point stroke covers
// whole pixels) and a stroke to the trailing edge at the frame's middle
// (rounded to a whole point). A row that is not the last child is joined by
// a tee whose stem runs the whole height; the last by an elbow whose corner
// is a quadratic curve of radius `corner`.
struct TreeBranch {
    bool isLast = false;
    double corner = 0;

    QPainterPath path(const QRectF& rect) const;
};

}  // namespace vantry
