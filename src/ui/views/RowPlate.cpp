/*
 * Picks the colour of a row's background plate from its hover and selection state and paints it.
 * paint asks fill first and draws nothing without a colour; the struct keeps no state.
 */
#include "ui/views/RowPlate.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

std::optional<Rgba> RowPlate::fill(bool hovering, bool selected, const ViewEnvironment& environment) {
    const bool contrast = environment.increaseContrast;
    if (selected) return environment.color(tokens::brand2.at(contrast ? 0.2 : 0.12));
    if (hovering) return environment.color(tokens::inkPrimary.at(contrast ? 0.1 : 0.06));
    return std::nullopt;
}

QRectF RowPlate::rect(const QRectF& row) {
    // A row of 200 by 40 at the origin gives a plate of 192 by 36 at (4, 2).
    return row.adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
}

void RowPlate::paint(QPainter& painter, const QRectF& row, bool hovering, bool selected,
                     const ViewEnvironment& environment) {
    const std::optional<Rgba> color = fill(hovering, selected, environment);
    if (!color) return;
    // The painter belongs to the row, so the render hint is undone for what the row draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(rect(row), kRadius), toQColor(*color));
    painter.restore();
}

}  // namespace vantry
