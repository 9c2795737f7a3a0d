#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vantry {

// The mascot's figure: handle, collar and cup as one outline (non-zero fill)
// on a 24-unit grid, one unit being the rectangle's shorter side over 24,
// measured from the rectangle's top-left corner (not centred).
class PlungerSilhouette {
public:
    static QPainterPath path(const QRectF& rect);

    // The outline in grid units.
    static const QPainterPath& gridPath();

    static constexpr double kGrid = 24;
};

}  // namespace vantry
