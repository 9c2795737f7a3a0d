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
    // The dot paints its own beat on the ground it keeps, so a frame repaints
    // these 7 pixels and none of the widgets under them.
    pulse_ = new LivePulse(this, 0.35, 1.0, LoopEffect::Target::ownerPaintsOnGround);
    connect(pulse_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
    hideFromAccessibility(this);
}

bool LiveDot::event(QEvent* event) {
    if (KitEnvironment::changedFor(event)) {
        ink_.reset();
        disc_ = QImage();
    }
    return QWidget::event(event);
}

// The disc at full opacity, drawn once for the screen's pixel ratio: a beat
// lays it down at its opacity instead of filling a curve again.
const QImage& LiveDot::disc(qreal pixelRatio) {
    if (!disc_.isNull() && disc_.devicePixelRatio() == pixelRatio) return disc_;
    disc_ = QImage((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    disc_.setDevicePixelRatio(pixelRatio);
    disc_.fill(Qt::transparent);
    QPainter painter(&disc_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*ink_);
    painter.drawEllipse(QRectF(rect()));
    return disc_;
}

void LiveDot::paintEvent(QPaintEvent*) {
    const EffectLook look = pulse_->look();
    if (!ink_) ink_ = toQColor(KitEnvironment::of(this).color(tokens::greenAccent));
    QPainter painter(this);
    pulse_->paintGround(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(look.opacity);
    // Scaled about the centre, never past the widget's own rectangle.
    const QRectF bounds(rect());
    const double scale = std::min(look.scale, 1.0);
    const QSizeF size = bounds.size() * scale;
    painter.drawImage(QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size),
                      disc(painter.device()->devicePixelRatioF()));
}

}  // namespace vantry
