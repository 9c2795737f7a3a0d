/*
 * Fills a capsule with one colour, chosen by whether the pill is selected.
 */
#include "ui/views/GlassPillSurface.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

Rgba GlassPillSurface::fill(bool selected, const Color& tint, const ViewEnvironment& environment) {
    // The tint is resolved against the environment at each call, so the caller passes it
    // unresolved and repaints when the environment changes.
    return selected ? environment.resolve(tint) : environment.color(tokens::surfaceFill);
}

void GlassPillSurface::paint(QPainter& painter, const QRectF& rect, bool selected, const Color& tint,
                             const ViewEnvironment& environment) {
    painter.fillPath(ContinuousShape::capsule(rect), toQColor(fill(selected, tint, environment)));
}

}  // namespace vantry
