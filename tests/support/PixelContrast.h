#pragma once

#include "ui/ColorMath.h"
#include "ui/views/KitColor.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace vantry::test {

// The strongest contrast any pixel of `area` (clipped to the image) makes
// with `ground`: what the ink of a text or a drawing there reaches.
inline double strongestContrast(const QImage& shot, const QRect& area, const QColor& ground) {
    double best = 1;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrastRatio(toRgba(shot.pixelColor(x, y)), toRgba(ground)));
    return best;
}

}  // namespace vantry::test
