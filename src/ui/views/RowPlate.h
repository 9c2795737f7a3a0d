#pragma once

#include "ui/Rgba.h"
#include "ui/ViewEnvironment.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace vantry {

// The rounded plate behind a list row that shows the pointer is over it or
// that it is selected: "brand-2" at 0.12 (0.2 under increased contrast) when
// selected, else the primary ink at 0.06 (0.1) when hovered, else nothing;
// selection wins over hover. A rectangle with continuous corners of 12, 4
// pixels inside the row's sides and 2 inside its top and bottom, drawn by the
// row first in its paint. The caller tracks hover and selection; the plate
// changes at once (a caller that wants a fade animates its inputs).
struct RowPlate {
    static constexpr double kInsetX = 4;
    static constexpr double kInsetY = 2;
    static constexpr double kRadius = 12;

    // The plate's colour, or nothing when neither hovered nor selected.
    static std::optional<Rgba> fill(bool hovering, bool selected, const ViewEnvironment& environment);
    static QRectF rect(const QRectF& row);
    static void paint(QPainter& painter, const QRectF& row, bool hovering, bool selected,
                      const ViewEnvironment& environment);
};

}  // namespace vantry
