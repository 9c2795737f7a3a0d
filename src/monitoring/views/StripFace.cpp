#include "monitoring/views/StripFace.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace vantry {

StripFace::StripFace(QWidget* content, bool on, std::optional<Color> tint, QWidget* parent)
    : HoverHighlight(kRadius, parent),
      content_(content),
      on_(on),
      tint_(std::move(tint)),
      progress_(new MotionScope(tokens::gentleSpring, on ? 1 : 0, this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_, 0, 0, Qt::AlignCenter);
    connect(progress_, &MotionScope::valueChanged, this, [this] { update(); });
}

void StripFace::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    progress_->change(on ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

double StripFace::onProgress() const { return progress_->value(); }

Rgba StripFace::fillColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double amount = onProgress();
    if (tint_) return environment.resolve(tint_->opacity(0.08 * amount));
    return environment.color(tokens::inkPrimary.at(0.06 * amount));
}

Rgba StripFace::strokeColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double amount = onProgress();
    if (tint_) return environment.resolve(tint_->opacity(0.26 * amount));
    return environment.color(tokens::inkPrimary.at(0.14 * amount));
}

QSize StripFace::sizeHint() const {
    return content_->sizeHint().expandedTo(QSize(kMinimumSide, kMinimumSide));
}

// A click anywhere on the face reaches the control it frames.
void StripFace::mousePressEvent(QMouseEvent* event) { event->accept(); }

void StripFace::mouseReleaseEvent(QMouseEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(content_);
    const bool onFace = ContinuousShape::roundedRect(QRectF(rect()), kRadius).contains(event->position());
    if (button && button->isEnabled() && event->button() == Qt::LeftButton && onFace) button->click();
}

void StripFace::paintEvent(QPaintEvent* event) {
    if (onProgress() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = ContinuousShape::roundedRect(face, kRadius);
        painter.fillPath(shape, toQColor(fillColor()));
        painter.setPen(QPen(toQColor(strokeColor()), 1));
        painter.drawPath(shape);
    }
    HoverHighlight::paintEvent(event);
}

}  // namespace vantry
