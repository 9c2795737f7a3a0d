/*
 * Paints one rounded, faintly tinted shape that takes no part in accessibility. The measure given
 * at construction sets both the size asked of the layout and the shape painted, so the two stay in
 * step.
 */
#include "ui/views/Bone.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/OfferedWidth.h"

#include <QPainter>

#include <cmath>

namespace vantry {

Bone::Bone(std::optional<double> width, double height, double cornerRadius, QWidget* parent)
    : QWidget(parent), measure_{width, height, cornerRadius} {
    hideFromAccessibility(this);
    fixWidthOrTakeOffered(this, measure_.width, measure_.height);
}

ColorToken Bone::fill(bool reduceTransparency) {
    // With reduced transparency the tint is stronger, 0.16 instead of 0.09.
    return tokens::inkPrimary.at(reduceTransparency ? 0.16 : 0.09);
}

QSize Bone::sizeHint() const {
    // Rounded up so that a fractional height, say 10.5, gets 11 pixels and is not cut off. Passing
    // 0 asks for the width when none is offered yet.
    return {static_cast<int>(std::ceil(measure_.widthIn(0))), static_cast<int>(std::ceil(measure_.height))};
}

void Bone::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a fixed width the shape follows the widget's current one.
    painter.fillPath(ContinuousShape::roundedRect(QRectF(0, 0, measure_.widthIn(width()), measure_.height),
                                                  measure_.cornerRadius),
                     toQColor(environment.color(fill(environment.reduceTransparency))));
}

}  // namespace vantry
