/*
 * Builds closed painter paths for rounded rectangles whose corners ease into the edges.
 * roundedRect does the drawing and picks an empty path, a plain rectangle, circular corners or
 * continuous ones by the room the radius has. The other two functions only work out a rectangle
 * and radius for it.
 */
#include "ui/views/ContinuousShape.h"

#include <algorithm>

namespace vantry {

namespace {

// How far along each edge a continuous corner reaches, per unit of radius.
constexpr qreal kReach = 1.52866483;

}  // namespace

QPainterPath ContinuousShape::roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    if (rect.isEmpty()) return path;
    // A radius of 40 in a rectangle of 100 by 60 is cut to 30.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // Two corners share each edge, so one may reach at most half the shorter side. In 100 by 60, a
    // radius of 18 reaches 27.5 and stays continuous, while 20 reaches 30.6 and turns circular.
    if (kReach * r > std::min(rect.width(), rect.height()) / 2) {
        path.addRoundedRect(rect, r, r);
        return path;
    }

    // Here w and b are the right and bottom coordinates, not a width and a height.
    const qreal l = rect.left(), t = rect.top(), w = rect.right(), b = rect.bottom();
    // Each corner: three cubic segments, mirrored from the top-right one.
    path.moveTo(l + kReach * r, t);
    path.lineTo(w - kReach * r, t);
    // Both control points lie on the top edge, so the curve leaves the straight line without a
    // kink; the corner's third segment meets the right edge the same way.
    path.cubicTo(w - 1.08849323 * r, t, w - 0.86840689 * r, t, w - 0.63149399 * r, t + 0.07491100 * r);
    path.cubicTo(w - 0.37282706 * r, t + 0.16906001 * r, w - 0.16906000 * r, t + 0.37282814 * r, w - 0.07491176 * r,
                 t + 0.63149399 * r);
    path.cubicTo(w, t + 0.86840701 * r, w, t + 1.08849299 * r, w, t + kReach * r);

    path.lineTo(w, b - kReach * r);
    // The path runs clockwise, so this corner takes the segments in reverse order, from the side
    // edge to the bottom one.
    path.cubicTo(w, b - 1.08849299 * r, w, b - 0.86840701 * r, w - 0.07491176 * r, b - 0.63149399 * r);
    path.cubicTo(w - 0.16906000 * r, b - 0.37282814 * r, w - 0.37282706 * r, b - 0.16906001 * r, w - 0.63149399 * r,
                 b - 0.07491100 * r);
    path.cubicTo(w - 0.86840689 * r, b, w - 1.08849323 * r, b, w - kReach * r, b);

    path.lineTo(l + kReach * r, b);
    path.cubicTo(l + 1.08849323 * r, b, l + 0.86840689 * r, b, l + 0.63149399 * r, b - 0.07491100 * r);
    path.cubicTo(l + 0.37282706 * r, b - 0.16906001 * r, l + 0.16906000 * r, b - 0.37282814 * r, l + 0.07491176 * r,
                 b - 0.63149399 * r);
    path.cubicTo(l, b - 0.86840701 * r, l, b - 1.08849299 * r, l, b - kReach * r);

    path.lineTo(l, t + kReach * r);
    path.cubicTo(l, t + 1.08849299 * r, l, t + 0.86840701 * r, l + 0.07491176 * r, t + 0.63149399 * r);
    path.cubicTo(l + 0.16906000 * r, t + 0.37282814 * r, l + 0.37282706 * r, t + 0.16906001 * r, l + 0.63149399 * r,
                 t + 0.07491100 * r);
    path.cubicTo(l + 0.86840689 * r, t, l + 1.08849323 * r, t, l + kReach * r, t);
    path.closeSubpath();
    return path;
}

QPainterPath ContinuousShape::capsule(const QRectF& rect) {
    // The reach is then more than half the shorter side, so the ends come out as half circles.
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath ContinuousShape::insetRoundedRect(const QRectF& rect, qreal radius, qreal width) {
    // A stroke is centred on its path, so the path moves in by half the width. A stroke of 1 on a
    // radius of 18 follows a radius of 17.5, and its outer edge meets the shape's.
    const qreal half = width / 2;
    return roundedRect(rect.adjusted(half, half, -half, -half), std::max(radius - half, 0.0));
}

}  // namespace vantry
