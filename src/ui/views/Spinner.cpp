/*
 * Draws a ring and an arc whose start follows a repeating animation, each new value asking for a
 * repaint. refreshTurning() alone starts and stops the animation; it is called when visibility
 * changes and when the environment does.
 */
#include "ui/views/Spinner.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QPainter>

namespace vantry {

namespace {

constexpr double kArc = 0.28;
constexpr double kTurnSeconds = 0.9;

}  // namespace

Spinner::Spinner(Size size, QWidget* parent)
    : QWidget(parent),
      size_(size),
      tint_(tokens::inkMuted),
      track_(tokens::hairline),
      turn_(new KitAnimation(this)),
      watcher_(new WindowVisibilityWatcher(this)) {
    AccessibleControl::installFactory();
    // Fixed both ways, so a layout keeps the spinner at its sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("In progress"));
    turn_->setTiming(AnimationSpec::linear(kTurnSeconds).repeatingForever(false));
    connect(turn_, &KitAnimation::valueChanged, this, [this] { update(); });
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this,
            [this](bool visible) { refreshTurning(visible); });
}

int Spinner::side(Size size) {
    switch (size) {
        case Size::mini: return 10;
        case Size::small: return 16;
        case Size::regular: return 32;
    }
    // Reached only by a value outside the enum, which gets the small side.
    return 16;
}

QSize Spinner::sizeHint() const {
    return {side(size_), side(size_)};
}

void Spinner::setTint(const Color& tint) {
    tint_ = tint;
    update();
}

void Spinner::setTrack(const Color& track) {
    track_ = track;
    update();
}

bool Spinner::isTurning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

double Spinner::angle() const {
    // A value of 0.25 is 90 degrees. At rest the angle is 0 wherever the turn stopped.
    return isTurning() ? turn_->value() * 360 : 0;
}

void Spinner::refreshTurning(bool visible) {
    if (turn_->setRunning(visible && !KitEnvironment::of(this).reduceMotion)) update();
}

bool Spinner::event(QEvent* event) {
    if (KitEnvironment::changedFor(event)) {
        // The event may mean that Reduce Motion flipped, so the decision is made again with the
        // current visibility.
        refreshTurning(watcher_->isVisible());
    }
    return QWidget::event(event);
}

void Spinner::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const qreal side = std::min(width(), height());
    // An eighth of the side, but no thinner than 1.5: side 32 gives 4, while side 10 would give
    // 1.25 and is raised.
    const qreal line = std::max(1.5, side / 8);
    // A pen is centred on its path, so the circle is inset by half the line; otherwise the outer
    // half would be cut off at the widget's edge.
    const QRectF circle = QRectF((width() - side) / 2, (height() - side) / 2, side, side)
                              .adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(qcolor(track_, environment), line));
    painter.drawEllipse(circle);
    QPen arc(qcolor(tint_, environment), line);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt's angles run counter-clockwise from three o'clock, in sixteenths.
    const double start = 90 - angle();
    // A negative span runs clockwise. After a quarter turn the start is 0, three o'clock, and the
    // arc covers the next 100.8 degrees.
    painter.drawArc(circle, static_cast<int>(start * 16), static_cast<int>(-kArc * 360 * 16));
}

}  // namespace vantry
