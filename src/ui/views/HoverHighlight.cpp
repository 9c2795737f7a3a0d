#include "ui/views/HoverHighlight.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QEvent>
#include <QPainter>

namespace vantry {

HoverHighlight::HoverHighlight(double cornerRadius, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), wash_(new MotionScope(std::nullopt, 0, this)) {
    setAttribute(Qt::WA_Hover);
    connect(wash_, &MotionScope::valueChanged, this, [this] { update(); });
}

double HoverHighlight::targetOpacity(bool hovering, bool increaseContrast) {
    if (!hovering) return 0;
    return increaseContrast ? 0.10 : 0.06;
}

double HoverHighlight::washOpacity() const {
    return wash_->value();
}

void HoverHighlight::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    const double target = targetOpacity(hovering_, KitEnvironment::of(this).increaseContrast);
    wash_->changeWith(
        target, KitEnvironment::systemReduceMotion() ? std::nullopt : std::optional<AnimationSpec>(tokens::hoverEase));
}

bool HoverHighlight::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter) setHovering(true);
    if (event->type() == QEvent::HoverLeave) setHovering(false);
    if (event->type() == KitEnvironment::changeEventType() && hovering_) {
        wash_->changeWith(targetOpacity(true, KitEnvironment::of(this).increaseContrast), std::nullopt);
    }
    return QWidget::event(event);
}

void HoverHighlight::paintEvent(QPaintEvent*) {
    const double opacity = washOpacity();
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF wash = QRectF(rect()).adjusted(kInset, 0, -kInset, 0);
    painter.fillPath(ContinuousShape::roundedRect(wash, cornerRadius_),
                     toQColor(KitEnvironment::of(this).color(tokens::inkPrimary.at(opacity))));
}

}  // namespace vantry
