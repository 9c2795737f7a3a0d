/*
 * Draws a looping animation from one number per bubble: each MotionScope moves between 0 and 1,
 * and rise, offset and opacity derive the bubble's place and transparency from it. A value change
 * schedules a repaint, and paintEvent reads the values of that moment. refresh chooses between
 * looping and resting; it runs at construction, when visibility changes and on an environment
 * change, and sets new motion only when the outcome differs from live_. bubbles_ and rise_ have
 * the same length and share indexes.
 */
#include "ui/views/RisingBubbles.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kRestOpacity = 0.9;
constexpr double kFill = 0.7;

}  // namespace

std::vector<RisingBubbles::Bubble> RisingBubbles::drawn(int count) {
    // Clamped at both ends: -3 draws none, 9 draws all six.
    const auto shown = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(kBubbles.size())));
    return {kBubbles.begin(), kBubbles.begin() + static_cast<std::ptrdiff_t>(shown)};
}

RisingBubbles::RisingBubbles(int count, double scale, QWidget* parent)
    : QWidget(parent), scale_(scale), bubbles_(drawn(count)), watcher_(new WindowVisibilityWatcher(this)) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so the widget holds the whole scaled square: scale 0.33 gives 39.6, so 40.
    const int side = static_cast<int>(std::ceil(kSide * scale_));
    setFixedSize(side, side);
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        auto* rise = new MotionScope(std::nullopt, 0, this);
        connect(rise, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
        rise_.push_back(rise);
    }
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { refresh(); });
    refresh();
}

bool RisingBubbles::isLive() const {
    return live_;
}

void RisingBubbles::refresh() {
    const bool live = watcher_->isVisible() && !KitEnvironment::of(this).reduceMotion;
    if (live == live_) return;
    live_ = live;
    for (std::size_t i = 0; i < rise_.size(); ++i) {
        // Live bubbles loop toward 1, each after its own delay; otherwise all ease back to 0
        // without one.
        rise_[i]->changeWith(live_ ? 1 : 0, live_
                                                ? tokens::breatheEase.delayed(bubbles_[i].delay).repeatingForever(false)
                                                : tokens::quickEase);
    }
}

double RisingBubbles::rise(int index) const {
    return rise_.at(static_cast<std::size_t>(index))->value();
}

QPointF RisingBubbles::offset(int index) const {
    const Bubble& bubble = bubbles_.at(static_cast<std::size_t>(index));
    // Negative y is up: a rise of 0.5 gives 24 + (-42 - 24) * 0.5 = -9, which is 9 above the
    // centre before scaling.
    const double y = kRestOffset + (kTopOffset - kRestOffset) * rise(index);
    return QPointF(bubble.x, y) * scale_;
}

double RisingBubbles::opacity(int index) const {
    // 0.9 at rest, 0.45 halfway, 0 at the top.
    return kRestOpacity * (1 - rise(index));
}

bool RisingBubbles::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) refresh();
    return QWidget::event(event);
}

void RisingBubbles::paintEvent(QPaintEvent*) {
    const QColor fill = toQColor(KitEnvironment::of(this).color(tokens::greenAccent.at(kFill)));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QPointF centre = QRectF(rect()).center();
    for (int i = 0; i < shownCount(); ++i) {
        const double radius = bubbles_[static_cast<std::size_t>(i)].size * scale_ / 2;
        painter.setOpacity(opacity(i));
        painter.drawEllipse(centre + offset(i), radius, radius);
    }
}

}  // namespace vantry
