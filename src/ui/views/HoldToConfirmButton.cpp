#include "ui/views/HoldToConfirmButton.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/HoldGesture.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionCrossfade.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/SymbolImage.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include <cmath>

namespace vantry {

HoldToConfirmButton::HoldToConfirmButton(const QString& label, std::optional<std::string> icon, const Color& tint,
                                         const Color& textTint, PrimaryPillStyle::Size size,
                                         std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      HoldingControl(this, [this] { commit(); }),
      label_(label),
      icon_(std::move(icon)),
      tint_(tint),
      textTint_(textTint),
      size_(size),
      action_(std::move(action)),
      scale_(new MotionScope(tokens::quickSpring, 1, this)) {
    capturePresses();
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, PrimaryPillStyle::metrics(size_).height / 2);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    connect(gesture_, &HoldGesture::holdingChanged, this, &HoldToConfirmButton::holdingChanged);
    connect(gesture_, &HoldGesture::keyReleased, this, &HoldToConfirmButton::releaseEarly);
    connect(scale_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    refreshAccessibleText();
}

HoldToConfirmButton::~HoldToConfirmButton() {
    cancelHintReset();
}

void HoldToConfirmButton::setNamesGesture(bool namesGesture) {
    namesGesture_ = namesGesture;
    refreshAccessibleText();
    updateGeometry();
    update();
}

void HoldToConfirmButton::setLabel(const QString& label) {
    label_ = label;
    refreshAccessibleText();
    updateGeometry();
    update();
}

QString HoldToConfirmButton::displayedLabel() const {
    const bool named = namesGesture_ || taught_ || (hold().holding() && KitEnvironment::of(this).reduceMotion);
    return named ? tr("Hold to %1").arg(label_) : label_;
}

double HoldToConfirmButton::drawnScale() const {
    return scale_->value();
}

QFont HoldToConfirmButton::captionFont() const {
    return KitText::fontFor(PrimaryPillStyle::font(size_), KitEnvironment::of(this));
}

qreal HoldToConfirmButton::symbolSide() const {
    return KitText::fontFor({11, FontWeight::semibold}, KitEnvironment::of(this)).pixelSize() + 1;
}

QRectF HoldToConfirmButton::pillRect() const {
    return QRectF(rect());
}

void HoldToConfirmButton::setSymbolOnly(std::optional<std::string> symbol) {
    if (symbol == symbolOnly_) return;
    symbolOnly_ = std::move(symbol);
    setToolTip(symbolOnly_ ? label_ : QString());
    updateGeometry();
    update();
}

QSize HoldToConfirmButton::sizeHint() const {
    if (symbolOnly_) {
        // Round: as wide as it is high, a height its owner fixed included.
        const int side = std::min(static_cast<int>(PrimaryPillStyle::metrics(size_).height), maximumHeight());
        return {side, side};
    }
    return labelledSizeHint();
}

QSize HoldToConfirmButton::labelledSizeHint() const {
    const PrimaryPillStyle::Metrics metrics = PrimaryPillStyle::metrics(size_);
    qreal content = QFontMetricsF(captionFont()).horizontalAdvance(displayedLabel());
    if (icon_) content += symbolSide() + kSpacing;
    return {static_cast<int>(std::ceil(content + 2 * metrics.horizontalPadding)), static_cast<int>(metrics.height)};
}

void HoldToConfirmButton::refreshAccessibleText() {
    setAccessibleName(label_);
    setAccessibleDescription(isEnabled() ? HoldGesture::description() : QString());
}

QString HoldToConfirmButton::accessibleValue() const {
    const QString shown = displayedLabel();
    return shown == label_ ? QString() : shown;
}

QAccessible::State HoldToConfirmButton::accessibleState(QAccessible::State state) const {
    state.pressed = hold().holding();
    return state;
}

QStringList HoldToConfirmButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void HoldToConfirmButton::doAccessibleAction(const QString& action) {
    if (action != QAccessibleActionInterface::pressAction() || !isEnabled()) return;
    const std::function<void()> run = action_;
    run();
}

void HoldToConfirmButton::mousePressEvent(QMouseEvent* event) {
    const bool onPill = ContinuousShape::capsule(pillRect()).contains(event->position());
    if (event->button() != Qt::LeftButton || !onPill || !isEnabled() || hold().holding()) {
        event->ignore();
        return;
    }
    startHold();
    gesture_->press(true);
}

void HoldToConfirmButton::startHold() {
    cancelHintReset();
    setTaught(false, false);
}

void HoldToConfirmButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    releaseEarly(gesture_->release(true));
}

void HoldToConfirmButton::mouseMoveEvent(QMouseEvent*) {
    // The gesture reads the move; it goes no further up.
}

namespace {

bool isBareSpace(const QKeyEvent* event) {
    return event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void HoldToConfirmButton::keyPressEvent(QKeyEvent* event) {
    // Space held is the press; Return and every other key confirm nothing.
    if (!isBareSpace(event)) {
        event->ignore();
        return;
    }
    if (event->isAutoRepeat() || !isEnabled()) return;
    if (gesture_->isKeyHeld()) {
        gesture_->pressKey();  // a repeat: the press goes on
    } else if (!hold().holding()) {
        startHold();
        gesture_->pressKey();
    }
}

void HoldToConfirmButton::keyReleaseEvent(QKeyEvent* event) {
    if (!isBareSpace(event)) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) gesture_->releaseKey();
}

void HoldToConfirmButton::releaseEarly(bool wasShort) {
    if (!wasShort) return;
    setTaught(true, false);
    hintReset_ = KitTimers::after(kTeachingDuration, this, [this] {
        hintReset_ = 0;
        if (hold().holding()) return;
        setTaught(false, !KitEnvironment::systemReduceMotion());
    });
}

void HoldToConfirmButton::commit() {
    setTaught(false, false);
    cancelHintReset();
    // No haptic engine on this platform: the tick is left out.
    const std::function<void()> run = action_;  // the action may remove this button
    run();
}

void HoldToConfirmButton::holdingChanged(bool holding) {
    QAccessible::State changed;
    changed.pressed = true;
    announceState(this, changed);
    const ViewEnvironment environment = KitEnvironment::of(this);
    scale_->change(holding && !environment.reduceMotion ? kHeldScale : 1.0, environment.reduceMotion);
    if (environment.reduceMotion) {
        // The caption names the gesture while held.
        refreshAccessibleText();
        updateGeometry();
    }
    update();
}

void HoldToConfirmButton::setTaught(bool taught, bool animated) {
    if (taught == taught_) return;
    auto apply = [this, taught] {
        taught_ = taught;
        updateGeometry();
    };
    if (animated && !KitEnvironment::of(this).reduceMotion) {
        MotionCrossfade::change(this, tokens::snapSpring, apply);
    } else {
        apply();
        update();
    }
}

void HoldToConfirmButton::cancelHintReset() {
    if (!hintReset_) return;
    KitTimers::cancel(hintReset_);
    hintReset_ = 0;
}

bool HoldToConfirmButton::event(QEvent* event) {
    // The gesture has ended the hold on the other releases it never hears.
    switch (event->type()) {
        case QEvent::Hide: cancelHintReset(); break;
        case QEvent::EnabledChange:
            if (!isEnabled()) gesture_->lose();
            refreshAccessibleText();
            break;
        default: break;
    }
    return QWidget::event(event);
}

void HoldToConfirmButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    const double scale = drawnScale();
    painter.translate(pill.center());
    painter.scale(scale, scale);
    painter.translate(-pill.center());

    const bool enabled = isEnabled();
    // The pill fills the widget, so its glow would be cut off square at the
    // widget's edge: it is left out by drawing inside the capsule only.
    painter.save();
    painter.setClipPath(ContinuousShape::capsule(pill));
    PrimaryPillSurface::paint(painter, pill, qcolor(tint_, environment), enabled, hold().holding(), environment);
    painter.restore();
    if (drawnProgress() > 0) {
        painter.save();
        painter.setClipPath(ContinuousShape::capsule(pill));
        painter.fillRect(HoldGesture::swept(pill, drawnProgress()), qcolor(textTint_.opacity(kFillOpacity), environment));
        painter.restore();
    }

    const QColor ink = enabled ? qcolor(textTint_, environment) : toQColor(environment.color(tokens::inkMuted));
    if (symbolOnly_) {
        const qreal side = symbolSide();
        SymbolImage::paint(painter, QRectF(pill.center().x() - side / 2, pill.center().y() - side / 2, side, side),
                           *symbolOnly_, ink);
        return;
    }
    const QFont font = captionFont();
    const QString caption = displayedLabel();
    qreal contentWidth = QFontMetricsF(font).horizontalAdvance(caption);
    if (icon_) contentWidth += symbolSide() + kSpacing;
    qreal x = pill.center().x() - contentWidth / 2;
    if (icon_) {
        const qreal side = symbolSide();
        SymbolImage::paint(painter, QRectF(x, pill.center().y() - side / 2, side, side), *icon_, ink);
        x += side + kSpacing;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, pill.top(), pill.right() - x, pill.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
}

}  // namespace vantry
