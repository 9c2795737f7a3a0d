#include "running/views/StripMarqueeOverlay.h"

#include "running/services/StripSelectionState.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

StripMarqueeOverlay::StripMarqueeOverlay(StripSelectionState& strip, QWidget* parent) : QWidget(parent), strip_(strip) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
    connect(&strip_, &StripSelectionState::marqueeChanged, this, qOverload<>(&QWidget::update));
}

bool StripMarqueeOverlay::drawsBand() const {
    if (!strip_.marquee()) return false;
    const QRectF band = strip_.marquee()->rect();
    return band.width() > 4 || band.height() > 4;
}

QRectF StripMarqueeOverlay::bandRect() const { return strip_.marquee() ? strip_.marquee()->rect() : QRectF(); }

void StripMarqueeOverlay::paintEvent(QPaintEvent*) {
    if (!drawsBand()) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = bandRect();
    painter.fillPath(ContinuousShape::roundedRect(band, 3), toQColor(environment.color(tokens::brand2.at(0.1))));
    painter.setPen(QPen(toQColor(environment.color(tokens::brand2.at(0.5))), 1));
    painter.drawPath(ContinuousShape::roundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 3));
}

}  // namespace vantry
