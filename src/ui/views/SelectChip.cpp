#include "ui/views/SelectChip.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

SelectChip::SelectChip(const QString& text, bool selected, std::function<void()> action, QWidget* parent)
    : KitTextButton(text, styleFont(TextStyle::callout, FontWeight::semibold), {4, 8},
                    VantryButtonStyle{.radius = 12, .scaleOnPress = true, .showsHover = true, .washInset = 0},
                    std::move(action), parent),
      selected_(selected) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SelectChip::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

Color SelectChip::captionColor() const {
    // "teal" itself is too light for small text on its own wash in the light
    // scheme; its text-weight sibling reads.
    return selected_ ? Color(tokens::teal2) : Color(tokens::inkMuted);
}

QAccessible::State SelectChip::accessibleState(QAccessible::State state) const {
    state.selectable = true;
    state.selected = selected_;
    return state;
}

void SelectChip::paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    // The rim is centred on the plate's edge; half a pixel in keeps it whole.
    const QRectF plate = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = ContinuousShape::roundedRect(plate, kCornerRadius);
    painter.fillPath(shape, toQColor(environment.color(selected_ ? tokens::teal.at(0.12) : tokens::surfaceCard)));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(environment.color(selected_ ? tokens::teal.at(0.35) : tokens::hairline)), 1));
    painter.drawPath(shape);
}

}  // namespace vantry
