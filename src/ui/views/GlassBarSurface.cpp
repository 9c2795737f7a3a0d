/*
 * Paints the flat capsule and then its rim over it, with both colours taken from the environment
 * passed in.
 */
#include "ui/views/GlassBarSurface.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

void GlassBarSurface::paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    painter.fillPath(ContinuousShape::capsule(rect), toQColor(environment.color(tokens::surfacePanel2)));
    const double rim = rimWidth(environment);
    // Half the height as radius makes the rim follow the capsule's round ends: 16 for a bar 32
    // high.
    painter.strokePath(ContinuousShape::insetRoundedRect(rect, rect.height() / 2, rim),
                       QPen(toQColor(environment.color(tokens::hairline)), rim));
}

}  // namespace vantry
