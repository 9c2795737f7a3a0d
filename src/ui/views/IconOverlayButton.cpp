#include "ui/views/IconOverlayButton.h"

#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/CapturesPress.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PaintedOverlay.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/SymbolImage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantry {

IconOverlayButton::IconOverlayButton(QWidget* icon, double size, std::string symbol, IconOverlayCommit commit,
                                     bool isActive, bool revealed, const QString& help, const QString& voiceOverLabel,
                                     std::optional<QString> voiceOverHint, std::function<void()> action,
                                     std::function<void(bool)> onHold, std::function<void(bool)> onHover,
                                     QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      size_(size),
      symbol_(std::move(symbol)),
      commit_(commit),
      active_(isActive),
      revealed_(revealed),
      action_(std::move(action)),
      onHold_(std::move(onHold)),
      onHover_(std::move(onHover)),
      hold_(new HoldToCommit([] { return KitEnvironment::systemReduceMotion(); }, this)),
      presence_(new MotionScope(std::nullopt, 0, this)),
      ring_(new MotionScope(std::nullopt, 0, this)),
      // Lies over the icon and draws the overlay.
      overlay_(new PaintedOverlay(this, [this](QPainter& painter, const QRect& box) {
          const double side = iconSize();
          paintOverlay(painter, QRectF((box.width() - side) / 2, (box.height() - side) / 2, side, side));
      })) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    icon_->setParent(this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_->raise();
    if (active_) {
        setToolTip(help);  // it may carry a name from data
        PlainToolTip::install(this);
        setAccessibleName(voiceOverLabel);
        setAccessibleDescription(voiceOverHint.value_or(QString()));
        if (commit_ == IconOverlayCommit::hold) capture_ = new CapturesPress(this);
        // Space is its press by the keyboard, as the left button's.
        setFocusPolicy(Qt::StrongFocus);
        FocusRing::setShape(this, size_ * kCornerRadius);
    }
    connect(hold_, &HoldToCommit::progressChanged, this,
            [this](double progress) { ring_->change(progress, KitEnvironment::of(this).reduceMotion); });
    connect(hold_, &HoldToCommit::holdingChanged, this, [this](bool holding) {
        // A hold the model ended by itself (the session locked, the machine
        // went to sleep) is reported like a release; its own completion
        // reports itself.
        if (!holding && !releasing_ && !hold_->pressed() && onHold_) onHold_(false);
        refreshOverlay(std::nullopt);
        overlay_->update();
    });
    connect(presence_, &MotionScope::valueChanged, overlay_, qOverload<>(&QWidget::update));
    connect(ring_, &MotionScope::valueChanged, overlay_, qOverload<>(&QWidget::update));
    refreshOverlay(false);
}

IconOverlayButton::~IconOverlayButton() {
    disappear();
}

QWidget* IconOverlayButton::takeIcon() {
    QWidget* icon = icon_;
    if (icon) {
        icon->setParent(nullptr);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    icon_ = nullptr;
    return icon;
}

void IconOverlayButton::setRevealed(bool revealed) {
    if (revealed == revealed_) return;
    revealed_ = revealed;
    refreshOverlay(std::nullopt);
}

bool IconOverlayButton::overlayShown() const {
    return ((hovering_ || revealed_) && active_) || hold_->holding();
}

double IconOverlayButton::overlayOpacity() const {
    return presence_->value();
}

double IconOverlayButton::plateOpacity() const {
    return hold_->holding() ? kHoldingPlate : kPlate;
}

double IconOverlayButton::symbolOpacity() const {
    return hold_->holding() ? 0 : 1;
}

double IconOverlayButton::ringProgress() const {
    return ring_->value();
}

void IconOverlayButton::refreshOverlay(std::optional<bool> hoverAnimated) {
    const double target = overlayShown() ? 1 : 0;
    if (hoverAnimated) {
        presence_->changeWith(target, *hoverAnimated ? std::optional<AnimationSpec>(tokens::hoverEase) : std::nullopt);
    } else {
        presence_->change(target, KitEnvironment::of(this).reduceMotion);
    }
}

QSize IconOverlayButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(std::max(size_, 0.0)));
    return {side, side};
}

void IconOverlayButton::resizeEvent(QResizeEvent*) {
    const int side = static_cast<int>(std::lround(std::max(size_, 0.0)));
    if (icon_) icon_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    overlay_->setGeometry(rect());
}

void IconOverlayButton::paintOverlay(QPainter& painter, const QRectF& square) const {
    const double opacity = overlayOpacity();
    if (opacity <= 0 || size_ <= 0) return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.fillPath(ContinuousShape::roundedRect(square, size_ * kCornerRadius),
                     QColor::fromRgbF(0, 0, 0, static_cast<float>(plateOpacity())));
    if (symbolOpacity() > 0) {
        const double side = size_ * kSymbolSize;
        SymbolImage::paint(painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
                           symbol_, Qt::white);
    }
    if (const double progress = std::clamp(ringProgress(), 0.0, 1.0); progress > 0) {
        const double inset = size_ * kRingInset;
        QPen pen(Qt::white, size_ * kRingWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock, in sixteenths.
        painter.drawArc(square.adjusted(inset, inset, -inset, -inset), 90 * 16,
                        -static_cast<int>(std::lround(progress * 360 * 16)));
    }
    painter.restore();
}

void IconOverlayButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    refreshOverlay(!KitEnvironment::systemReduceMotion());
    if (!hovering_ && commit_ == IconOverlayCommit::hold) releaseStep();
    if (onHover_) onHover_(hovering_);
}

void IconOverlayButton::pressStep() {
    // The completion may remove this control: it keeps its own copies.
    auto onHold = onHold_;
    auto action = action_;
    const bool holds = !KitEnvironment::of(this).reduceMotion;
    const bool started = hold_->press(holds, true, [onHold, action] {
        if (onHold) onHold(false);
        if (action) action();
    });
    if (started && onHold_) onHold_(true);
}

void IconOverlayButton::releaseStep() {
    releasing_ = true;
    const bool wasHolding = hold_->release();
    releasing_ = false;
    if (wasHolding && onHold_) onHold_(false);
}

void IconOverlayButton::disappear() {
    releasing_ = true;
    hold_->release();
    releasing_ = false;
}

void IconOverlayButton::mousePressEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (commit_ == IconOverlayCommit::click) {
        clickPressed_ = true;
    } else {
        pressStep();
    }
}

void IconOverlayButton::mouseMoveEvent(QMouseEvent* event) {
    if (!active_ || commit_ != IconOverlayCommit::hold || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    pressStep();  // ignored while the press is held
}

void IconOverlayButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (commit_ == IconOverlayCommit::hold) {
        releaseStep();
        return;
    }
    const bool clicked = clickPressed_ && rect().contains(event->position().toPoint());
    clickPressed_ = false;
    if (clicked && action_) {
        const std::function<void()> run = action_;  // the action may remove this control
        run();
    }
}

// Space clicks a click form; a hold form is confirmed by assistive
// technology's press, its hold by the pointer.
void IconOverlayButton::keyPressEvent(QKeyEvent* event) {
    if (!active_ || commit_ != IconOverlayCommit::click || event->key() != Qt::Key_Space ||
        event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) clickPressed_ = true;
}

void IconOverlayButton::keyReleaseEvent(QKeyEvent* event) {
    if (!active_ || commit_ != IconOverlayCommit::click || event->key() != Qt::Key_Space ||
        event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    if (event->isAutoRepeat()) return;
    const bool clicked = clickPressed_;
    clickPressed_ = false;
    if (clicked && action_) {
        const std::function<void()> run = action_;  // the action may remove this control
        run();
    }
}

bool IconOverlayButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            if (active_) setHovering(true);
            break;
        case QEvent::Leave:
            if (active_) setHovering(false);
            break;
        case QEvent::Hide: disappear(); break;
        case QEvent::UngrabMouse:
        case QEvent::WindowDeactivate:
            if (commit_ == IconOverlayCommit::hold) releaseStep();
            clickPressed_ = false;
            break;
        case QEvent::FocusOut: clickPressed_ = false; break;
        default: break;
    }
    return QWidget::event(event);
}

QAccessible::Role IconOverlayButton::accessibleRole() const {
    return active_ ? QAccessible::Button : QAccessible::Grouping;
}

QString IconOverlayButton::accessibleLabel() const {
    return accessibleName();
}

QStringList IconOverlayButton::accessibleActionNames() const {
    if (!active_) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void IconOverlayButton::doAccessibleAction(const QString& action) {
    if (!active_ || action != QAccessibleActionInterface::pressAction() || !action_) return;
    const std::function<void()> run = action_;
    run();
}

}  // namespace vantry
