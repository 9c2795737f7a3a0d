#include "ui/views/CircularProgress.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kTurnSeconds = 0.9;

}  // namespace

CircularProgress::CircularProgress(std::optional<double> fraction, double size, double lineWidth, const Color& tint,
                                   const Color& track, QWidget* parent)
    : QWidget(parent),
      fraction_(fraction),
      size_(size),
      lineWidth_(lineWidth),
      tint_(tint),
      track_(track),
      amount_(new MotionScope(tokens::standardEase, fraction ? shownAmount(*fraction) : kLeastArc, this)),
      turn_(new KitAnimation(this)),
      watcher_(new WindowVisibilityWatcher(this)) {
    hideFromAccessibility(this);
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    turn_->setTiming(AnimationSpec::linear(kTurnSeconds).repeatingForever(false));
    connect(amount_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(turn_, &KitAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { refreshSpin(); });
    refreshSpin();
}

double CircularProgress::shownAmount(double fraction) {
    if (!(fraction >= kLeastArc)) return kLeastArc;  // below, or not a number
    return std::min(fraction, 1.0);
}

void CircularProgress::setFraction(std::optional<double> fraction) {
    const bool changed = fraction != fraction_;
    fraction_ = fraction;
    if (fraction_ && changed) amount_->change(shownAmount(*fraction_), KitEnvironment::of(this).reduceMotion);
    refreshSpin();
    update();
}

double CircularProgress::arcLength() const {
    return fraction_ ? amount_->value() : kSpinnerArc;
}

double CircularProgress::arcStart() const {
    return fraction_ || !isSpinning() ? 0 : turn_->value() * 360;
}

bool CircularProgress::isSpinning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

void CircularProgress::refreshSpin() {
    const bool motion = !KitEnvironment::of(this).reduceMotion;
    // The spinner starts turning the first time it shows with motion allowed.
    if (!fraction_ && motion && watcher_->isVisible()) turning_ = true;
    turn_->setRunning(!fraction_ && turning_ && motion && watcher_->isVisible());
}

QRectF CircularProgress::circle() const {
    const double half = lineWidth_ / 2;
    return QRectF(half, half, size_ - lineWidth_, size_ - lineWidth_);
}

bool CircularProgress::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) refreshSpin();
    return QWidget::event(event);
}

void CircularProgress::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(qcolor(track_, environment), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(circle());
    painter.setPen(QPen(qcolor(tint_, environment), lineWidth_, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles run counter-clockwise from three o'clock, in sixteenths.
    const double start = 90 - arcStart();
    painter.drawArc(circle(), static_cast<int>(std::lround(start * 16)),
                    static_cast<int>(std::lround(-arcLength() * 360 * 16)));
}

}  // namespace vantry
