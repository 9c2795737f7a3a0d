/*
 * Draws a round close button and decides when it can be used. Two flags, revealed and hovering,
 * switch at once, while two MotionScope values between 0 and 1 follow them and drive the painting,
 * so input and looks can briefly differ during an ease. Each step of either value asks for a
 * repaint, which mixes the disc and glyph colours from the hover value and takes the overall
 * opacity from the reveal value.
 */
#include "notch/views/NotchDismiss.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

namespace vantry {

NotchDismiss::NotchDismiss(std::function<void()> action, WidgetGround ground, QWidget* parent)
    : QAbstractButton(parent),
      action_(std::move(action)),
      ground_(ground),
      reveal_(new MotionScope(tokens::hoverEase, 0, this)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setFixedSize(kSide, kSide);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Close"));
    setAccessibleName(accessibleLabel());
    // Matches the initial revealed_ of false; setRevealed(false) returns early on a new button and
    // would not set this.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Ignoring mouse events doesn't stop the keyboard or a call to click(), so the flag is
        // checked here as well.
        if (revealed_ && action_) action_();
    });
    connect(reveal_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void NotchDismiss::setRevealed(bool revealed) {
    if (revealed == revealed_) return;
    revealed_ = revealed;
    // A hidden button can neither be clicked nor hovered into view.
    setAttribute(Qt::WA_TransparentForMouseEvents, !revealed);
    // Drops the hover along with the reveal, so the next reveal starts from the resting colours
    // until the pointer enters again.
    if (!revealed) setHovering(false);
    reveal_->change(revealed ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

void NotchDismiss::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    hover_->change(hovering ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

double NotchDismiss::drawnOpacity() const {
    return reveal_->value();
}

QColor NotchDismiss::discColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ColorName base = ground_ == WidgetGround::ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
    // At hover 0 the disc's opacity is 0.09, halfway 0.125, and at 1 it is 0.16.
    return toQColor(environment.color(ColorToken(base, 0.09 + 0.07 * hover_->value())));
}

QColor NotchDismiss::glyphColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const bool ink = ground_ == WidgetGround::ink;
    const double rest = ink ? 0.55 : 0.62;
    const ColorName base = ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
    // Closes the gap between the resting opacity and 1, so both grounds end at full ink: on ink,
    // half a hover gives 0.55 + 0.45 * 0.5 = 0.775.
    return toQColor(environment.color(ColorToken(base, rest + (1 - rest) * hover_->value())));
}

bool NotchDismiss::hitButton(const QPoint& position) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF offset = QPointF(position) - centre;
    // Compares squared distances with the squared radius, 24 * 24 / 4 = 144. The corner (0, 0)
    // lies 12 and 12 from the centre, giving 288, so a click there misses the disc.
    return revealed_ && offset.x() * offset.x() + offset.y() * offset.y() <= kSide * kSide / 4.0;
}

void NotchDismiss::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (revealed_) setHovering(true);
}

void NotchDismiss::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void NotchDismiss::paintEvent(QPaintEvent*) {
    const double opacity = drawnOpacity();
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColor());
    painter.drawEllipse(QRectF(rect()));
    SymbolImage::paint(painter, QRectF(7, 7, 10, 10), "xmark", glyphColor());
}

QStringList NotchDismiss::accessibleActionNames() const {
    return revealed_ ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{};
}

void NotchDismiss::doAccessibleAction(const QString& action) {
    // Runs the action directly instead of through clicked, so it needs its own check of revealed_
    // and of an empty action.
    if (action == QAccessibleActionInterface::pressAction() && revealed_ && action_) action_();
}

}  // namespace vantry
