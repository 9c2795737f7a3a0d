#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vantry {

// Rounded rectangles with continuous corners: the curvature eases into the
// straight edges (each corner spans about 1.53 × radius of its edges) instead
// of meeting them in a circular arc. A radius larger than half the shorter
// side is cut to it; where the continuous corner has no room, the corner is
// circular, so a capsule is a stadium.
class ContinuousShape {
public:
    static QPainterPath roundedRect(const QRectF& rect, qreal radius);

    // The rectangle's capsule (radius half its shorter side).
    static QPainterPath capsule(const QRectF& rect);

    // The path of a stroke of `width` that lies inside the shape's edge.
    static QPainterPath insetRoundedRect(const QRectF& rect, qreal radius, qreal width);
};

}  // namespace vantry
