/*
 * Configures a KitTextButton with the caption font, padding and press style of a framed button and
 * replaces its plate with a thin outline.
 */
#include "ui/views/OutlineButton.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

OutlineButton::OutlineButton(const QString& title, const Color& fg, std::function<void()> action, QWidget* parent)
    : KitTextButton(
          title, styleFont(TextStyle::callout, FontWeight::semibold), {16, 8},
          VantryButtonStyle{.radius = kCornerRadius, .scaleOnPress = true, .showsHover = true, .washInset = 0},
          std::move(action), parent),
      fg_(fg) {}

void OutlineButton::paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(environment.color(tokens::hairline)), 1));
    // A pen 1 wide lies half on each side of its path, so the path is inset by 0.5: the line then
    // covers the outermost pixel instead of being half cut off at the edge.
    painter.drawPath(ContinuousShape::roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius));
}

}  // namespace vantry
