/*
 * Renders the host to an image, paints a moving gradient over it and draws the result in the
 * host's place. The animation supplies the band's position and asks for repaints. Changes of
 * activity, visibility or environment go through refresh(), which decides whether the animation
 * runs.
 */
#include "ui/views/Shimmer.h"
#include "ui/views/GraphicsEffects.h"

#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace vantry {

namespace {

constexpr double kSweepSeconds = 2.0;

}  // namespace

Shimmer::Shimmer(QWidget* host, QColor highlight)
    : QGraphicsEffect(host),
      host_(host),
      highlight_(highlight),
      sweep_(new KitAnimation(this)),
      watcher_(new WindowVisibilityWatcher(host)) {
    GraphicsEffects::attach(host, this);
    // The effect isn't a widget, so it learns of environment changes by watching the host's
    // events.
    host->installEventFilter(this);
    sweep_->setTiming(AnimationSpec::linear(kSweepSeconds).repeatingForever(false));
    connect(sweep_, &KitAnimation::valueChanged, this, [this] { update(); });
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { refresh(); });
}

// The invalid colour is only a placeholder: resolving needs host_, which the delegated constructor
// sets first.
Shimmer::Shimmer(QWidget* host, const Color& highlight) : Shimmer(host, QColor()) {
    named_ = highlight;
    resolveHighlight();
}

void Shimmer::resolveHighlight() {
    if (named_) highlight_ = qcolor(*named_, KitEnvironment::of(host_));
}

void Shimmer::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    refresh();
    update();
}

void Shimmer::setHighlight(const QColor& highlight) {
    // Without this the next environment change would put the palette colour back over the fixed
    // one.
    named_.reset();
    highlight_ = highlight;
    update();
}

void Shimmer::setHighlight(const Color& highlight) {
    named_ = highlight;
    resolveHighlight();
    update();
}

void Shimmer::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

bool Shimmer::isSweeping() const {
    return sweep_->state() == QAbstractAnimation::Running;
}

double Shimmer::bandPosition() const {
    // A value of 0.5 gives −1.5; the strip's middle lies 2 widths further on, at 0.5, the centre
    // of the widget.
    return isSweeping() ? -3 + 3 * sweep_->value() : -3;
}

bool Shimmer::eventFilter(QObject*, QEvent* event) {
    if (KitEnvironment::changedFor(event)) {
        resolveHighlight();
        refresh();
        update();
    }
    return false;
}

void Shimmer::refresh() {
    if (sweep_->setRunning(active_ && watcher_->isVisible() && !KitEnvironment::of(host_).reduceMotion)) update();
}

void Shimmer::draw(QPainter* painter) {
    if (opacity_ <= 0) return;
    painter->save();
    // Multiplies with the opacity already set: 0.5 within 0.5 draws at 0.25.
    painter->setOpacity(painter->opacity() * opacity_);
    drawLit(painter);
    painter->restore();
}

void Shimmer::drawLit(QPainter* painter) {
    if (!isSweeping()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    QImage lit = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal ratio = lit.devicePixelRatio();
    const qreal width = lit.width() / ratio;
    {
        QPainter band(&lit);
        // SourceAtop keeps the alpha of the pixels below, so the clear space around glyphs stays
        // clear.
        band.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const qreal left = bandPosition() * width;
        // The light spans 1.6 to 2.4 widths into the strip. At −3 it ends 0.6 widths before the
        // left edge, and at 0 it starts 0.6 past the right one, so the jump back to the start
        // isn't seen.
        QLinearGradient gradient(QPointF(left, 0), QPointF(left + 4 * width, 0));
        gradient.setColorAt(0.0, Qt::transparent);
        gradient.setColorAt(0.4, Qt::transparent);
        gradient.setColorAt(0.5, highlight_);
        gradient.setColorAt(0.6, Qt::transparent);
        gradient.setColorAt(1.0, Qt::transparent);
        band.fillRect(QRectF(0, 0, width, lit.height() / ratio), gradient);
    }
    painter->drawImage(offset, lit);
}

}  // namespace vantry
