/*
 * Paints a filled, outlined plate behind content held in its own box layout, keeping the colours
 * as given and resolving them against the environment at each paint.
 */
#include "ui/views/InsetPanel.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

InsetPanel::InsetPanel(const Color& bg, const Color& border, QWidget* parent)
    : QWidget(parent), bg_(bg), border_(border), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(16, 12, 16, 12);
}

void InsetPanel::setColors(const Color& bg, const Color& border) {
    bg_ = bg;
    border_ = border;
    // Only queues a paint, so several colour changes in a row share one.
    update();
}

void InsetPanel::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke so the centred outline stays inside the widget.
    const QPainterPath plate =
        ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius);
    painter.fillPath(plate, qcolor(bg_, environment));
    // Stroked after the fill, which would otherwise cover the inner half of the outline.
    painter.strokePath(plate, QPen(qcolor(border_, environment), 1));
}

}  // namespace vantry
