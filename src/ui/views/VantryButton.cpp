#include "ui/views/VantryButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PaintedOverlay.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

namespace {

void paintWash(QPainter& painter, const QRectF& rect, const VantryButtonStyle& style, double opacity,
               const ViewEnvironment& environment) {
    if (opacity <= 0) return;
    const QRectF wash = rect.adjusted(style.washInset, 0, -style.washInset, 0);
    painter.fillPath(ContinuousShape::roundedRect(wash, style.radius),
                     toQColor(environment.color(tokens::inkPrimary.at(opacity))));
}

constexpr int kTextPaddingX = 8;
constexpr int kTextPaddingY = 4;

}  // namespace

VantryButton::VantryButton(const VantryButtonStyle& style, QWidget* parent)
    : QAbstractButton(parent),
      style_(style),
      wash_(new MotionScope(tokens::tapEase, 0, this)),
      scale_(new MotionScope(tokens::tapEase, 1, this)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The focus ring takes the wash's shape.
    FocusRing::setShape(this, style.radius, QMargins(int(style.washInset), 0, int(style.washInset), 0));
    auto repaint = [this] {
        update();
        if (overlay_) overlay_->update();
    };
    connect(wash_, &MotionScope::valueChanged, this, repaint);
    connect(scale_, &MotionScope::valueChanged, this, [this, repaint] {
        applyContentScale();
        repaint();
    });
}

void VantryButton::setContent(QWidget* content) {
    delete layout();
    content_ = content;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content_);
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // As narrow as its content can be (a row whose name may be cut), no
    // narrower: a button's own policy would hold it at its ideal width.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    if (!overlay_) {
        // Lies over the content and paints the wash on top of it.
        overlay_ = new PaintedOverlay(this, [this](QPainter& painter, const QRect& box) {
            paintWash(painter, box, style_, washOpacity(), KitEnvironment::of(this));
        });
    }
    overlay_->raise();
    updateGeometry();
}

void VantryButton::setWashUnderLabel(bool under) {
    washUnderLabel_ = under;
    update();
}

double VantryButton::washOpacity() const {
    return wash_->value();
}

double VantryButton::pressScale() const {
    return scale_->value();
}

QSize VantryButton::sizeHint() const {
    if (content_) return content_->sizeHint();
    const QFontMetrics metrics(kitFont(TextStyle::callout, KitEnvironment::of(this)));
    return {metrics.horizontalAdvance(text()) + 2 * kTextPaddingX, metrics.height() + 2 * kTextPaddingY};
}

QSize VantryButton::minimumSizeHint() const {
    if (content_ && content_->minimumSizeHint().isValid()) return content_->minimumSizeHint();
    return sizeHint();
}

QRectF VantryButton::labelRect() const {
    return QRectF(rect());
}

void VantryButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.setFont(kitFont(TextStyle::callout, environment));
    painter.setPen(toQColor(environment.color(isEnabled() ? tokens::inkBody : tokens::inkMuted)));
    painter.drawText(rect, Qt::AlignCenter, text());
}

void VantryButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double target = style_.washOpacity(pressed_, hovering_, isEnabled(), environment.increaseContrast);
    wash_->changeWith(
        target, KitEnvironment::systemReduceMotion() ? std::nullopt : std::optional<AnimationSpec>(tokens::hoverEase));
}

void VantryButton::refreshPressed() {
    const bool pressed = isDown();
    if (pressed == pressed_) return;
    pressed_ = pressed;
    const ViewEnvironment environment = KitEnvironment::of(this);
    wash_->change(style_.washOpacity(pressed_, hovering_, isEnabled(), environment.increaseContrast),
                  environment.reduceMotion);
    scale_->change(style_.scale(pressed_, environment.reduceMotion), environment.reduceMotion);
}

void VantryButton::applyContentScale() {
    if (!content_) return;
    if (MotionEffect* effect = MotionEffect::on(content_)) {
        MotionEffect::Look look = effect->look();
        look.scale = scale_->value();
        effect->setLook(look);
    }
}

bool VantryButton::event(QEvent* event) {
    // A deferred delete ends with this button gone: nothing is left to refresh.
    if (event->type() == QEvent::DeferredDelete) return QAbstractButton::event(event);
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        case QEvent::EnabledChange:
            wash_->changeWith(
                style_.washOpacity(pressed_, hovering_, isEnabled(), KitEnvironment::of(this).increaseContrast),
                std::nullopt);
            break;
        case QEvent::Resize:
            if (overlay_) overlay_->setGeometry(rect());
            break;
        default: break;
    }
    // A click may remove this button (a sheet closing at once).
    const QPointer<VantryButton> alive(this);
    const bool handled = QAbstractButton::event(event);
    if (alive) refreshPressed();
    return handled;
}

void VantryButton::paintEvent(QPaintEvent*) {
    if (content_) return;  // the content draws the label, the overlay the wash
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF label = labelRect();
    // The wash keeps the label's full size while the label shrinks.
    if (washUnderLabel_) paintWash(painter, label, style_, washOpacity(), KitEnvironment::of(this));
    const double scale = pressScale();
    painter.translate(label.center());
    painter.scale(scale, scale);
    painter.translate(-label.center());
    paintLabel(painter, label);
    painter.resetTransform();
    if (!washUnderLabel_) paintWash(painter, label, style_, washOpacity(), KitEnvironment::of(this));
}

}  // namespace vantry
