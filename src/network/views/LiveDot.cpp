#include "network/views/LiveDot.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/LoopEffect.h"

#include <QPainter>

namespace vantry {

LiveDot::LiveDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(7, 7);
    pulse_ = new LivePulse(this, 0.35, 1.0);
    hideFromAccessibility(this);
}

void LiveDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(KitEnvironment::of(this).color(tokens::greenAccent)));
    painter.drawEllipse(QRectF(rect()));
}

}  // namespace vantry
